#include "velmora/core/plugin/plugin_metadata.h"

#include "framework/core/json/format_error.h"
#include "framework/core/json/json_text_form.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;
namespace json = framework::json;

namespace {

// The text form of each element: plugin.json lists are kept as given, not checked.
QList<QString> textsOf(const Json& list) {
    QList<QString> texts;
    for (const Json& item : list) texts.append(json::textForm(item));
    return texts;
}

void putIfSet(Json& j, const char* key, const std::optional<QString>& value) {
    if (value) j[key] = *value;
}

}  // namespace

PluginAuthor PluginAuthor::fromJson(const Json& j) {
    json::expectObject(j, "author");
    return {json::requireString(j, "name"), json::optString(j, "email"), json::optString(j, "url")};
}

Json PluginAuthor::toJson() const {
    Json j{{"name", name}};
    putIfSet(j, "email", email);
    putIfSet(j, "url", url);
    return j;
}

AgentToolConfig AgentToolConfig::fromJson(const Json& j) {
    json::expectObject(j, "agents");
    std::optional<QString> name;
    for (const char* key : {"name", "agentId", "agentName"}) {
        if (j.contains(key)) {
            name = json::optString(j, key);
            break;
        }
    }
    if (!name || name->trimmed().isEmpty()) {
        throw framework::FormatError(QStringLiteral("Agent tool config is missing a name/agentId"));
    }
    AgentToolConfig config;
    config.name = *name;
    if (const Json* tools = json::optArray(j, "tools")) {
        for (const Json& tool : *tools) config.tools.append(json::toString(tool, "tools"));
    }
    config.description = json::optString(j, "description");
    config.model = json::optString(j, "model");
    config.mode = json::optString(j, "mode");
    return config;
}

Json AgentToolConfig::toJson() const {
    Json j{{"name", name}, {"tools", textListJson(tools)}};
    putIfSet(j, "description", description);
    putIfSet(j, "model", model);
    putIfSet(j, "mode", mode);
    return j;
}

QString AgentToolConfig::toString() const {
    return QStringLiteral("AgentToolConfig(name: ") + name + QStringLiteral(", tools: ") +
           QString::number(tools.size()) + u')';
}

PluginMetadata PluginMetadata::fromJson(const Json& j) {
    json::expectObject(j, "plugin.json");
    PluginMetadata metadata;
    if (const Json* agents = json::optArray(j, "agents"); agents && !agents->empty()) {
        const Json& first = agents->front();
        if (first.is_object()) {
            metadata.agentConfigs =
                json::toList<AgentToolConfig>(*agents, "agents", &AgentToolConfig::fromJson);
        } else if (first.is_string()) {
            metadata.agents = textsOf(*agents);
        }
    }
    if (const Json* skills = json::optArray(j, "skills")) metadata.skills = textsOf(*skills);
    const std::optional<QString> name = json::optString(j, "name");
    metadata.name = name ? *name : json::requireString(j, "pluginId");
    metadata.version = json::requireString(j, "version");
    metadata.description = json::optString(j, "description").value_or(QString());
    if (const Json* author = json::optObject(j, "author")) {
        metadata.author = PluginAuthor::fromJson(*author);
    }
    metadata.commands = json::optString(j, "commands");
    metadata.hooks = json::optString(j, "hooks");
    metadata.mcpServers = json::optString(j, "mcpServers");
    return metadata;
}

Json PluginMetadata::toJson() const {
    Json j{{"name", name}, {"version", version}, {"description", description}};
    if (author) j["author"] = author->toJson();
    putIfSet(j, "commands", commands);
    if (agentConfigs) {
        Json configs = Json::array();
        for (const AgentToolConfig& config : *agentConfigs) configs.push_back(config.toJson());
        j["agents"] = std::move(configs);
    } else if (agents) {
        j["agents"] = textListJson(*agents);
    }
    putIfSet(j, "hooks", hooks);
    putIfSet(j, "mcpServers", mcpServers);
    if (skills) j["skills"] = textListJson(*skills);
    return j;
}

}  // namespace velmora
