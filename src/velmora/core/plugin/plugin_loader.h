#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "velmora/core/plugin/velmic_plugin.h"

namespace velmora {

// Reads plug-in packages: a directory with "plugin.json" and optionally "commands/", "agents/",
// "skills/" (Markdown files at any depth) and a JSON file "hooks". Holds no state; the one
// instance is registered at start-up. Reads synchronously on the calling thread.
class PluginLoader {
public:
    // The plug-ins of every valid package directly inside `directory`, in discovery order; one
    // that fails to load is logged ("Skipping plugin <dir>: <error>") and left out.
    QCoro::Task<QList<VelmicPlugin>> loadPlugins(QString directory) const;
    // The package directories directly inside `directory` that validatePlugin accepts; none when
    // it is missing ("Plugins directory not found: ") or cannot be listed.
    QCoro::Task<QStringList> discoverPlugins(QString directory) const;
    // A "plugin.json" object with "name" or "pluginId", "version" and "description". Never throws.
    QCoro::Task<bool> validatePlugin(QString directory) const;
    // Throws PluginNotFoundException without plugin.json, PluginLoadException "Failed to load
    // plugin: <error>" otherwise. A broken component file or hooks file only drops that part.
    QCoro::Task<VelmicPlugin> loadPlugin(QString directory) const;

    static QStringList discover(const QString& directory);
    static bool validate(const QString& directory);
    static VelmicPlugin load(const QString& directory);

    // The components of one kind below a package directory, in listing order; a missing directory
    // gives none with a warning, a file that fails is logged and skipped, a failing walk throws.
    static QList<CommandComponent> scanCommands(const QString& directory);
    static QList<AgentComponent> scanAgents(const QString& directory,
                                            const PluginMetadata& metadata);
    static QList<SkillComponent> scanSkills(const QString& directory);
    // The entries of a hooks file; none (logged) when it is missing or any entry is malformed.
    static QList<HookComponent> loadHooks(const QString& path, const QString& pluginName);

    // The configuration for an agent: exact name, else equal lower-cased, else equal lower-cased
    // without "-".
    static std::optional<AgentToolConfig> findAgentToolConfig(const PluginMetadata& metadata,
                                                              const QString& agentName);
    static AgentComponent mergeAgentToolConfig(const AgentComponent& agent,
                                               const AgentToolConfig& config);
};

}  // namespace velmora
