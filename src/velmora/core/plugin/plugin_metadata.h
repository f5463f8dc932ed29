#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

struct PluginAuthor {
    QString name;
    std::optional<QString> email;
    std::optional<QString> url;

    // Throws JsonTypeError without a text "name" or for a key of the wrong type.
    static PluginAuthor fromJson(const framework::Json& j);
    framework::Json toJson() const;

    bool operator==(const PluginAuthor&) const = default;
};

// Tool settings of plugin.json merged into the plug-in's agent file of the same name.
struct AgentToolConfig {
    QString name;  // untrimmed
    QList<QString> tools;
    std::optional<QString> description;
    std::optional<QString> model;
    std::optional<QString> mode;

    // The name from "name", else "agentId", else "agentName". Throws framework::FormatError "Agent
    // tool config is missing a name/agentId" when none is present or it is blank, JsonTypeError for
    // a key of the wrong type.
    static AgentToolConfig fromJson(const framework::Json& j);
    framework::Json toJson() const;
    // "AgentToolConfig(name: …, tools: n)".
    QString toString() const;

    bool operator==(const AgentToolConfig&) const = default;
};

// A plug-in's plugin.json.
struct PluginMetadata {
    QString name;  // "name", else "pluginId"
    QString version;
    QString description;
    std::optional<PluginAuthor> author;
    std::optional<QString> commands;
    std::optional<QList<QString>> agents;  // agent names, when "agents" starts with a text
    std::optional<QString> hooks;
    std::optional<QString> mcpServers;
    // When "agents" starts with an object.
    std::optional<QList<AgentToolConfig>> agentConfigs;
    std::optional<QList<QString>> skills;

    // Throws JsonTypeError for a missing name or version or a value of the wrong type, and
    // framework::FormatError for a nameless agent tool configuration.
    static PluginMetadata fromJson(const framework::Json& j);
    framework::Json toJson() const;

    bool operator==(const PluginMetadata&) const = default;
};

}  // namespace velmora
