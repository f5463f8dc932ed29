#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include "velmora/core/agent/agent_loader.h"
#include "velmora/core/path/safe_path_component.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/local_resources.h"
#include "velmora/core/registry/registry_logging.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/scenario_loader.h"
#include "velmora/core/utils/file_walk.h"
#include "velmora/core/vfs/utf8_file_reader.h"

namespace velmora {

using models::Resource;

namespace {

QString what(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Joins the parts with "/", skipping empty ones.
QString joinPath(const QStringList& parts) {
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty()) kept.append(part);
    }
    return kept.join(u'/');
}

QList<TaggedSkillInfo> scanSkillFiles(const QString& directory, SkillSourceType source) {
    QList<TaggedSkillInfo> skills;
    QStringList files;
    try {
        files = filesBelow(directory);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraRegistry).noquote()
            << "Failed to scan skills from " + directory + ": " + what(e);
        return skills;
    }
    for (const QString& path : files) {
        if (QFileInfo(path).fileName() != QLatin1String("SKILL.md")) continue;
        try {
            const QString text = requireUtf8File(path);
            if (SkillInfo::isValidSkillFile(text)) {
                skills.append({SkillInfo::fromMarkdown(path, text), source});
            }
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraRegistry).noquote()
                << "Skipping invalid skill file " + path + ": " + what(e);
        }
    }
    return skills;
}

QList<VelmicAgent> agentsOfPlugins(const QList<VelmicPlugin>& plugins) {
    QList<VelmicAgent> agents;
    for (const VelmicPlugin& plugin : plugins) {
        for (const PluginComponent& component : plugin.components) {
            if (const auto* agent = std::get_if<AgentComponent>(&component)) {
                agents.append(agent->toAgent());
            }
        }
    }
    return agents;
}

QList<TaggedSkillInfo> skillsOfPlugins(const QList<VelmicPlugin>& plugins) {
    QList<TaggedSkillInfo> skills;
    for (const VelmicPlugin& plugin : plugins) {
        for (const PluginComponent& component : plugin.components) {
            const auto* skill = std::get_if<SkillComponent>(&component);
            if (!skill) continue;
            SkillInfo info;
            info.name = skill->name;
            info.description = skill->description;
            info.location = skill->path;
            info.content = skill->content;
            skills.append({std::move(info), SkillSourceType::system});
        }
    }
    return skills;
}

// The nodes of a bucket's skills, agent lists and scenarios, in the given order.
QList<std::shared_ptr<Resource>> nodesOf(const QList<TaggedSkillInfo>& skills,
                                         const QList<QList<VelmicAgent>>& agentLists,
                                         const QList<VelmicScenario>& scenarios,
                                         const QString& segment) {
    QList<std::shared_ptr<Resource>> nodes;
    for (const TaggedSkillInfo& tagged : skills)
        nodes.append(skillToResource(tagged.skill, segment));
    for (const QList<VelmicAgent>& agents : agentLists) {
        for (const VelmicAgent& agent : agents) nodes.append(agentToResource(agent, segment));
    }
    for (const VelmicScenario& scenario : scenarios) {
        nodes.append(scenarioToResource(scenario, segment));
    }
    return nodes;
}

}  // namespace

QCoro::Task<QList<VelmicPlugin>> ResourceRegistry::loadPluginsFromDir(QString directory) {
    if (!QFileInfo(directory).isDir()) co_return QList<VelmicPlugin>{};
    try {
        auto loading = _pluginLoader->loadPlugins(directory);
        co_return co_await std::move(loading);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraRegistry).noquote()
            << "Failed to load plugins from " + directory + ": " + what(e);
    }
    co_return QList<VelmicPlugin>{};
}

QCoro::Task<QList<VelmicAgent>> ResourceRegistry::loadAgentsFromDir(QString directory) {
    if (!QFileInfo(directory).isDir()) co_return QList<VelmicAgent>{};
    try {
        auto loading = AgentLoader::loadFromDirectory(directory);
        co_return co_await std::move(loading);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraRegistry).noquote()
            << "Failed to load agents from " + directory + ": " + what(e);
    }
    co_return QList<VelmicAgent>{};
}

QCoro::Task<QList<VelmicScenario>> ResourceRegistry::loadScenariosFromDir(QString directory) {
    if (!QFileInfo(directory).isDir()) co_return QList<VelmicScenario>{};
    try {
        co_return ScenarioLoader::readDirectory(directory);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraRegistry).noquote()
            << "Failed to load scenarios from " + directory + ": " + what(e);
    }
    co_return QList<VelmicScenario>{};
}

void ResourceRegistry::storeAndRegister(const QString& key, NamespacedResources bucket,
                                        QList<std::shared_ptr<Resource>> nodes) {
    _namespaces.insert(key, std::move(bucket));
    if (nodes.isEmpty()) return;
    registerBatch(nodes);
}

QCoro::Task<> ResourceRegistry::loadSystemNamespace(QString merchant, QString language) {
    const QString key = ResourceNamespace::system(language).key();
    try {
        const QString base = joinPath({_paths.getSystemDir(), merchant, language});
        const QString pluginsDir = base + QStringLiteral("/plugins");
        const QString agentsDir = base + QStringLiteral("/agents");
        const QString skillsDir = base + QStringLiteral("/skills");
        const QString scenariosDir = base + QStringLiteral("/scenarios");
        auto pluginLoad = loadPluginsFromDir(pluginsDir);
        NamespacedResources bucket;
        bucket.plugins = co_await std::move(pluginLoad);
        const QList<VelmicAgent> pluginAgents = agentsOfPlugins(bucket.plugins);
        auto agentLoad = loadAgentsFromDir(agentsDir);
        const QList<VelmicAgent> fileAgents = co_await std::move(agentLoad);
        bucket.taggedSkills = skillsOfPlugins(bucket.plugins);
        bucket.taggedSkills += scanSkillFiles(skillsDir, SkillSourceType::system);
        auto scenarioLoad = loadScenariosFromDir(scenariosDir);
        bucket.scenarios = co_await std::move(scenarioLoad);
        bucket.agents = pluginAgents + fileAgents;
        const NamespaceStats stats{int(bucket.agents.size()), int(bucket.taggedSkills.size()),
                                   int(bucket.plugins.size()), int(bucket.scenarios.size())};
        const QList<TaggedSkillInfo> skills = bucket.taggedSkills;
        const QList<VelmicScenario> scenarios = bucket.scenarios;
        _namespaces.insert(key, std::move(bucket));
        try {
            const auto nodes =
                nodesOf(skills, {pluginAgents, fileAgents}, scenarios, QStringLiteral("local-sys"));
            if (!nodes.isEmpty()) registerBatch(nodes);
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraRegistry).noquote()
                << "Failed to register resources for " + key + ": " + what(e);
        }
        qCInfo(lcVelmoraRegistry).noquote()
            << QStringLiteral("Loaded %1: plugins=%2, agents=%3, scenarios=%4, skills=%5 (dir=%6)")
                   .arg(key)
                   .arg(stats.plugins)
                   .arg(stats.agents)
                   .arg(stats.scenarios)
                   .arg(stats.skills)
                   .arg(base);
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraRegistry).noquote()
            << "Failed to load system namespace " + key << what(e);
        _namespaces.insert(key, NamespacedResources::empty());
    }
}

QCoro::Task<> ResourceRegistry::loadAccountNamespace(QString accountId) {
    const QString key = ResourceNamespace::account().key();
    try {
        _accountId = accountId;
        NamespacedResources bucket;
        auto pluginLoad = loadPluginsFromDir(_paths.getAccountPluginsDir(accountId));
        bucket.plugins = co_await std::move(pluginLoad);
        auto agentLoad = loadAgentsFromDir(_paths.getAccountAgentsDir(accountId));
        const QList<VelmicAgent> fileAgents = co_await std::move(agentLoad);
        bucket.taggedSkills =
            scanSkillFiles(_paths.getAccountSkillsDir(accountId), SkillSourceType::account);
        auto scenarioLoad = loadScenariosFromDir(_paths.getAccountScenariosDir(accountId));
        bucket.scenarios = co_await std::move(scenarioLoad);
        const QList<VelmicAgent> pluginAgents = agentsOfPlugins(bucket.plugins);
        bucket.agents = pluginAgents + fileAgents;
        const auto nodes = nodesOf(bucket.taggedSkills, {pluginAgents, fileAgents},
                                   bucket.scenarios, QStringLiteral("local-acct"));
        const QString line =
            QStringLiteral("Loaded account: plugins=%1, agents=%2, scenarios=%3, skills=%4")
                .arg(bucket.plugins.size())
                .arg(bucket.agents.size())
                .arg(bucket.scenarios.size())
                .arg(bucket.taggedSkills.size());
        storeAndRegister(key, std::move(bucket), nodes);
        qCInfo(lcVelmoraRegistry).noquote() << line;
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraRegistry).noquote() << "Failed to load account namespace" << what(e);
        _namespaces.insert(key, NamespacedResources::empty());
    }
}

QCoro::Task<> ResourceRegistry::loadMurnNamespace(QString accountId, QString murnId) {
    const QString key = ResourceNamespace::murn(murnId).key();
    try {
        _accountId = accountId;
        const QString base = _paths.getAccountDir(accountId) + QStringLiteral("/murns/") + murnId;
        NamespacedResources bucket;
        auto pluginLoad = loadPluginsFromDir(base + QStringLiteral("/plugins"));
        bucket.plugins = co_await std::move(pluginLoad);
        const QList<VelmicAgent> pluginAgents = agentsOfPlugins(bucket.plugins);
        auto agentLoad = loadAgentsFromDir(base + QStringLiteral("/agents"));
        const QList<VelmicAgent> fileAgents = co_await std::move(agentLoad);
        auto scenarioLoad = loadScenariosFromDir(base + QStringLiteral("/scenarios"));
        bucket.scenarios = co_await std::move(scenarioLoad);
        const QList<TaggedSkillInfo> committed =
            scanSkillFiles(base + QStringLiteral("/skills"), SkillSourceType::murnCommitted);
        const QList<TaggedSkillInfo> drafts =
            scanSkillFiles(base + QStringLiteral("/workspace/skills"), SkillSourceType::murnDraft);
        bucket.taggedSkills = committed + drafts;
        bucket.agents = pluginAgents + fileAgents;
        const auto nodes = nodesOf(bucket.taggedSkills, {pluginAgents, fileAgents},
                                   bucket.scenarios, QStringLiteral("local-murn-") + murnId);
        const QString line =
            QStringLiteral(
                "Loaded %1: plugins=%2, agents=%3, scenarios=%4, skills=%5 committed + %6 draft")
                .arg(key)
                .arg(bucket.plugins.size())
                .arg(bucket.agents.size())
                .arg(bucket.scenarios.size())
                .arg(committed.size())
                .arg(drafts.size());
        storeAndRegister(key, std::move(bucket), nodes);
        qCInfo(lcVelmoraRegistry).noquote() << line;
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraRegistry).noquote()
            << "Failed to load murn namespace " + murnId << what(e);
        _namespaces.insert(key, NamespacedResources::empty());
    }
}

QList<QString> ResourceRegistry::discoverLanguages(const QString& merchant) const {
    const QString directory = joinPath({_paths.getSystemDir(), merchant});
    if (!QFileInfo(directory).isDir()) {
        qCDebug(lcVelmoraRegistry).noquote()
            << "Merchant dir not found yet (fresh install): " + directory +
                   ", using active language=" + _activeLanguage + " as fallback";
        return {_activeLanguage};
    }
    if (!QFileInfo(directory).isReadable()) {
        qCCritical(lcVelmoraRegistry).noquote()
            << "Failed to discover languages for merchant=" + merchant << "cannot list"
            << directory;
        return {};
    }
    QList<QString> languages;
    for (const QFileInfo& entry :
         QDir(directory).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        languages.append(entry.fileName());
        qCDebug(lcVelmoraRegistry).noquote()
            << "Discovered language dir: " + entry.fileName() + " at " + entry.filePath();
    }
    if (!languages.contains(_activeLanguage)) {
        languages.append(_activeLanguage);
        qCDebug(lcVelmoraRegistry).noquote()
            << "Active language " + _activeLanguage + " not found on disk, added to discovery list";
    }
    qCInfo(lcVelmoraRegistry).noquote() << "Discovered languages for merchant=" + merchant + ": [" +
                                               QStringList(languages).join(", ") + "]";
    return languages;
}

QList<QString> ResourceRegistry::discoverMurns(const QString& accountId) const {
    const QString directory = _paths.getAccountDir(accountId) + QStringLiteral("/murns");
    if (!QFileInfo(directory).isDir()) {
        qCDebug(lcVelmoraRegistry).noquote() << "No murns directory for account " + accountId;
        return {};
    }
    if (!QFileInfo(directory).isReadable()) {
        qCCritical(lcVelmoraRegistry).noquote()
            << "Failed to discover murns for account=" + accountId << "cannot list" << directory;
        return {};
    }
    QList<QString> murns;
    for (const QFileInfo& entry :
         QDir(directory).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        murns.append(entry.fileName());
    }
    return murns;
}

QCoro::Task<> ResourceRegistry::preloadAll(QString accountId, QString merchant) {
    merchant = safeMerchant(merchant, "ResourceRegistry");
    _merchant = merchant;
    _accountId = accountId;
    QElapsedTimer stopwatch;
    stopwatch.start();
    qCInfo(lcVelmoraRegistry).noquote()
        << "ResourceRegistry: starting preload (merchant=" + merchant + ", accountId=" + accountId +
               ")";
    const QList<QString> languages = discoverLanguages(merchant);
    qCDebug(lcVelmoraRegistry).noquote()
        << "Discovered languages for " + merchant + ": [" + QStringList(languages).join(", ") + "]";
    for (const QString& language : languages) {
        auto loading = loadSystemNamespace(merchant, language);
        co_await std::move(loading);
    }
    auto accountLoad = loadAccountNamespace(accountId);
    co_await std::move(accountLoad);
    const QList<QString> murns = discoverMurns(accountId);
    qCDebug(lcVelmoraRegistry).noquote() << "Discovered murns for account " + accountId + ": [" +
                                                QStringList(murns).join(", ") + "]";
    for (const QString& murnId : murns) {
        auto loading = loadMurnNamespace(accountId, murnId);
        co_await std::move(loading);
    }
    _isPreloaded = true;
    qCInfo(lcVelmoraRegistry).noquote()
        << QStringLiteral(
               "ResourceRegistry: preloaded %1 namespaces in %2ms (graph: %3 nodes, %4 edges)")
               .arg(_namespaces.size())
               .arg(stopwatch.elapsed())
               .arg(nodeCount())
               .arg(edgeCount());
    logSummary();
    Q_EMIT changed();
}

QCoro::Task<> ResourceRegistry::reloadNamespace(ResourceNamespace ns) {
    qCInfo(lcVelmoraRegistry).noquote() << "ResourceRegistry: reloading namespace " + ns.key();
    if (ns.scope == ResourceScope::murn) {
        auto loading = reloadMurnNamespace(_accountId, ns.murnId.value_or(QString()));
        co_await std::move(loading);
        co_return;
    }
    if (ns.scope == ResourceScope::account) {
        auto loading = loadAccountNamespace(_accountId);
        co_await std::move(loading);
    } else {
        auto loading = loadSystemNamespace(_merchant, ns.language.value_or(QString()));
        co_await std::move(loading);
    }
    Q_EMIT changed();
}

QCoro::Task<> ResourceRegistry::reloadMurnNamespace(QString accountId, QString murnId) {
    if (!isSafePathComponent(murnId)) {
        qCWarning(lcVelmoraRegistry).noquote()
            << "ResourceRegistry: refusing to reload murn namespace \"" + murnId +
                   "\": not a safe folder name";
        co_return;
    }
    qCInfo(lcVelmoraRegistry).noquote()
        << "ResourceRegistry: reloading murn namespace murn:" + murnId;
    auto loading = loadMurnNamespace(accountId, murnId);
    co_await std::move(loading);
    if (const NamespacedResources* found = bucketAt(ResourceNamespace::murn(murnId).key())) {
        qCInfo(lcVelmoraRegistry).noquote()
            << QStringLiteral(
                   "ResourceRegistry: reloaded murn:%1 plugins=%2, agents=%3, "
                   "scenarios=%4, skills=%5")
                   .arg(murnId)
                   .arg(found->plugins.size())
                   .arg(found->agents.size())
                   .arg(found->scenarios.size())
                   .arg(found->taggedSkills.size());
    } else {
        qCWarning(lcVelmoraRegistry).noquote()
            << "ResourceRegistry: reloaded murn:" + murnId + " but bucket is still missing";
    }
    Q_EMIT changed();
}

}  // namespace velmora
