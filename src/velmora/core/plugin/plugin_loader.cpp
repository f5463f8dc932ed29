#include "velmora/core/plugin/plugin_loader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "framework/core/errors.h"
#include "framework/core/json/format_error.h"
#include "framework/core/json/json.h"
#include "velmora/core/plugin/plugin_exception.h"
#include "velmora/core/plugin/plugin_logging.h"
#include "velmora/core/utils/file_walk.h"
#include "velmora/core/vfs/utf8_file_reader.h"

namespace velmora {

using framework::Json;
namespace json = framework::json;

namespace {

const QString kMetadataFile = QStringLiteral("plugin.json");

Json readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") +
                                 file.errorString());
    }
    return json::parse(file.readAll());
}

QString what(const std::exception& e) { return QString::fromUtf8(e.what()); }

// One kind's files below `directory` through `parse`; `kind` names them in the log lines.
template <class Component>
QList<Component> scanKind(const QString& directory, const QString& kind, const QString& missing,
                          const std::function<Component(const QString&, const QString&)>& parse,
                          const std::function<QString(const Component&)>& loadedLine) {
    QList<Component> components;
    if (!QFileInfo(directory).isDir()) {
        qCWarning(lcVelmoraPlugin).noquote() << missing + directory;
        return components;
    }
    for (const QString& path : filesBelow(directory)) {
        if (!path.endsWith(QLatin1String(".md"))) continue;
        try {
            const QString text = requireUtf8File(path);
            if (!text.startsWith(QLatin1String("---"))) {
                throw framework::FormatError(QStringLiteral("Missing frontmatter in ") + path);
            }
            Component component = parse(path, text);
            qCDebug(lcVelmoraPlugin).noquote() << loadedLine(component);
            components.append(std::move(component));
        } catch (const std::exception& e) {
            qCCritical(lcVelmoraPlugin).noquote()
                << QStringLiteral("Failed to load ") + kind + QStringLiteral(": ") + path
                << what(e);
        }
    }
    return components;
}

}  // namespace

QCoro::Task<QList<VelmicPlugin>> PluginLoader::loadPlugins(QString directory) const {
    QList<VelmicPlugin> plugins;
    for (const QString& package : discover(directory)) {
        try {
            plugins.append(load(package));
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraPlugin).noquote()
                << QStringLiteral("Skipping plugin ") + package + QStringLiteral(": ") + what(e);
        }
    }
    co_return plugins;
}

QCoro::Task<QStringList> PluginLoader::discoverPlugins(QString directory) const {
    co_return discover(directory);
}

QCoro::Task<bool> PluginLoader::validatePlugin(QString directory) const {
    co_return validate(directory);
}

QCoro::Task<VelmicPlugin> PluginLoader::loadPlugin(QString directory) const {
    co_return load(directory);
}

QStringList PluginLoader::discover(const QString& directory) {
    QStringList found;
    const QFileInfo root(directory);
    if (!root.exists()) {
        qCWarning(lcVelmoraPlugin).noquote()
            << QStringLiteral("Plugins directory not found: ") + directory;
        return found;
    }
    if (!root.isDir() || !root.isReadable()) {
        qCWarning(lcVelmoraPlugin).noquote()
            << QStringLiteral("Cannot access plugins directory (permission denied): ") + directory;
        return found;
    }
    const QFileInfoList entries = QDir(directory).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (!validate(entry.filePath())) continue;
        found.append(entry.filePath());
        qCInfo(lcVelmoraPlugin).noquote()
            << QStringLiteral("Discovered plugin: ") + entry.filePath();
    }
    return found;
}

bool PluginLoader::validate(const QString& directory) {
    const QString path = directory + u'/' + kMetadataFile;
    if (!QFileInfo(path).isFile()) return false;
    try {
        const Json metadata = readJson(path);
        return metadata.is_object() &&
               (metadata.contains("name") || metadata.contains("pluginId")) &&
               metadata.contains("version") && metadata.contains("description");
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraPlugin).noquote()
            << QStringLiteral("Failed to validate plugin: ") + directory << what(e);
        return false;
    }
}

VelmicPlugin PluginLoader::load(const QString& directory) {
    qCInfo(lcVelmoraPlugin).noquote() << QStringLiteral("Loading plugin from: ") + directory;
    const QString metadataPath = directory + u'/' + kMetadataFile;
    if (!QFileInfo(metadataPath).isFile()) {
        throw PluginNotFoundException(QStringLiteral("Plugin metadata not found"), metadataPath);
    }
    try {
        const PluginMetadata metadata = PluginMetadata::fromJson(readJson(metadataPath));
        qCInfo(lcVelmoraPlugin).noquote() << QStringLiteral("Plugin metadata: ") + metadata.name +
                                                 QStringLiteral(" v") + metadata.version;
        VelmicPlugin plugin{metadata.name,        metadata.name, metadata.version,
                            metadata.description, metadata,      {}};
        const auto commands = scanCommands(directory + QStringLiteral("/commands"));
        qCInfo(lcVelmoraPlugin).noquote()
            << QStringLiteral("Loaded %1 commands").arg(commands.size());
        const auto agents = scanAgents(directory + QStringLiteral("/agents"), metadata);
        qCInfo(lcVelmoraPlugin).noquote() << QStringLiteral("Loaded %1 agents").arg(agents.size());
        const auto hooks = loadHooks(directory + QStringLiteral("/hooks"), metadata.name);
        qCInfo(lcVelmoraPlugin).noquote() << QStringLiteral("Loaded %1 hooks").arg(hooks.size());
        const auto skills = scanSkills(directory + QStringLiteral("/skills"));
        qCInfo(lcVelmoraPlugin).noquote() << QStringLiteral("Loaded %1 skills").arg(skills.size());
        for (const auto& c : commands) plugin.components.append(c);
        for (const auto& a : agents) plugin.components.append(a);
        for (const auto& h : hooks) plugin.components.append(h);
        for (const auto& s : skills) plugin.components.append(s);
        return plugin;
    } catch (const PluginException&) {
        throw;
    } catch (const std::exception& e) {
        throw PluginLoadException(QStringLiteral("Failed to load plugin: ") + what(e), directory);
    }
}

QList<CommandComponent> PluginLoader::scanCommands(const QString& directory) {
    return scanKind<CommandComponent>(
        directory, QStringLiteral("command"), QStringLiteral("Commands directory not found: "),
        &CommandComponent::fromMarkdown,
        [](const CommandComponent& c) { return QStringLiteral("Loaded command: ") + c.name; });
}

QList<AgentComponent> PluginLoader::scanAgents(const QString& directory,
                                               const PluginMetadata& metadata) {
    const auto parse = [&metadata](const QString& path, const QString& text) {
        AgentComponent agent = AgentComponent::fromMarkdown(path, text);
        if (!metadata.agentConfigs) return agent;
        const std::optional<AgentToolConfig> config = findAgentToolConfig(metadata, agent.name);
        if (!config) return agent;
        qCInfo(lcVelmoraPlugin).noquote()
            << QStringLiteral("🔧 Merged tool config for %1: %2 tools")
                   .arg(agent.name, QString::number(config->tools.size()));
        return mergeAgentToolConfig(agent, *config);
    };
    return scanKind<AgentComponent>(
        directory, QStringLiteral("agent"), QStringLiteral("Agents directory not found: "), parse,
        [](const AgentComponent& a) {
            return QStringLiteral("Loaded agent: %1 (%2 tools)").arg(a.name).arg(a.tools.size());
        });
}

QList<SkillComponent> PluginLoader::scanSkills(const QString& directory) {
    return scanKind<SkillComponent>(
        directory, QStringLiteral("skill"), QStringLiteral("Skills directory not found: "),
        &SkillComponent::fromMarkdown,
        [](const SkillComponent& s) { return QStringLiteral("Loaded skill: ") + s.name; });
}

QList<HookComponent> PluginLoader::loadHooks(const QString& path, const QString& pluginName) {
    if (!QFileInfo(path).isFile()) {
        qCWarning(lcVelmoraPlugin).noquote() << QStringLiteral("Hooks file not found: ") + path;
        return {};
    }
    try {
        const Json file = readJson(path);
        json::expectObject(file, "hooks");
        const Json* entries = json::optArray(file, "hooks");
        QList<HookComponent> hooks;
        if (!entries) return hooks;
        for (const Json& entry : *entries) {
            json::expectObject(entry, "hooks");
            const std::optional<QString> event = json::optString(entry, "event");
            json::optString(entry, "matcher");
            if (!json::optString(entry, "command")) json::optString(entry, "function");
            hooks.append({pluginName + u'-' + QString::number(hooks.size()),
                          QStringLiteral("Hook for ") + pluginName,
                          hookEventTypeFromText(event.value_or(QString()))});
        }
        return hooks;
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraPlugin).noquote()
            << QStringLiteral("Failed to load hooks: ") + path << what(e);
        return {};
    }
}

std::optional<AgentToolConfig> PluginLoader::findAgentToolConfig(const PluginMetadata& metadata,
                                                                 const QString& agentName) {
    if (!metadata.agentConfigs) return std::nullopt;
    const auto undashed = [](QString text) { return text.toLower().remove(u'-'); };
    const std::function<bool(const AgentToolConfig&)> passes[] = {
        [&](const AgentToolConfig& c) { return c.name == agentName; },
        [&](const AgentToolConfig& c) { return c.name.toLower() == agentName.toLower(); },
        [&](const AgentToolConfig& c) { return undashed(c.name) == undashed(agentName); },
    };
    for (const auto& matches : passes) {
        for (const AgentToolConfig& config : *metadata.agentConfigs) {
            if (matches(config)) return config;
        }
    }
    return std::nullopt;
}

AgentComponent PluginLoader::mergeAgentToolConfig(const AgentComponent& agent,
                                                  const AgentToolConfig& config) {
    AgentComponent merged = agent;
    for (const QString& tool : config.tools) {
        if (!agent.tools.contains(tool)) merged.tools.append(tool);
    }
    if (config.description) merged.description = *config.description;
    if (config.model) merged.model = *config.model;
    if (config.mode) merged.mode = *config.mode;
    return merged;
}

}  // namespace velmora
