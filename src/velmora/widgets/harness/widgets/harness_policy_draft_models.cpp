#include "velmora/widgets/harness/widgets/harness_policy_draft_models.h"

#include "framework/core/json/value_text.h"
#include "models/harness/harness_values.h"

namespace velmora {

namespace {

namespace read = models::harness_read;
using framework::json::memberOrNull;
using framework::json::memberText;

QString draftText(const Json& object, const char* key) {
    return read::text(memberOrNull(object, key));
}

QString draftTextOr(const Json& object, const char* key, const QString& fallback) {
    const Json& value = memberOrNull(object, key);
    return value.is_null() ? fallback : framework::json::valueText(value);
}

QList<QString> draftList(const Json& object, const char* key) {
    return asStringList(memberOrNull(object, key));
}

bool isJsonTrue(const Json& object, const char* key) {
    const Json& value = memberOrNull(object, key);
    return value.is_boolean() && value.get<bool>();
}

bool isJsonFalse(const Json& object, const char* key) {
    const Json& value = memberOrNull(object, key);
    return value.is_boolean() && !value.get<bool>();
}

void putIfNotEmpty(Json& object, const char* key, const std::optional<QString>& value) {
    if (value && !value->isEmpty()) object[key] = *value;
}

}  // namespace

QList<QString> asStringList(const Json& value) { return read::textList(value); }

HarnessPluginPolicyItem HarnessPluginPolicyItem::fromJson(const Json& j) {
    HarnessPluginPolicyItem item;
    item.pluginId = draftText(j, "pluginId");
    item.groupId = draftText(j, "groupId");
    item.version = draftText(j, "version");
    item.requiredCapabilities = draftList(j, "requiredCapabilities");
    item.allowedPlatforms = draftList(j, "allowedPlatforms");
    item.required = isJsonTrue(j, "required");
    item.enabled = !isJsonFalse(j, "enabled");
    return item;
}

HarnessPluginPolicyItem HarnessPluginPolicyItem::empty() {
    HarnessPluginPolicyItem item;
    item.allowedPlatforms = {QStringLiteral("desktop")};
    return item;
}

Json HarnessPluginPolicyItem::toJson() const {
    Json j = Json::object();
    j["pluginId"] = pluginId;
    j["groupId"] = groupId;
    j["version"] = version;
    j["requiredCapabilities"] = requiredCapabilities;
    j["allowedPlatforms"] = allowedPlatforms;
    j["required"] = required;
    j["enabled"] = enabled;
    return j;
}

HarnessSkillPolicyItem HarnessSkillPolicyItem::fromJson(const Json& j) {
    HarnessSkillPolicyItem item;
    item.skillId = draftText(j, "skillId");
    item.groupId = draftText(j, "groupId");
    item.version = draftText(j, "version");
    item.requiredCapabilities = draftList(j, "requiredCapabilities");
    item.allowedPlatforms = draftList(j, "allowedPlatforms");
    item.enabled = !isJsonFalse(j, "enabled");
    return item;
}

HarnessSkillPolicyItem HarnessSkillPolicyItem::empty() {
    HarnessSkillPolicyItem item;
    item.allowedPlatforms = {QStringLiteral("desktop")};
    return item;
}

Json HarnessSkillPolicyItem::toJson() const {
    Json j = Json::object();
    j["skillId"] = skillId;
    j["groupId"] = groupId;
    j["version"] = version;
    j["requiredCapabilities"] = requiredCapabilities;
    j["allowedPlatforms"] = allowedPlatforms;
    j["enabled"] = enabled;
    return j;
}

HarnessScenarioPolicyItem HarnessScenarioPolicyItem::fromJson(const Json& j) {
    HarnessScenarioPolicyItem item;
    item.scenarioId = draftText(j, "scenarioId");
    item.groupId = draftText(j, "groupId");
    item.version = draftText(j, "version");
    item.scenarioName = memberText(j, "scenarioName");
    item.description = memberText(j, "description");
    item.requiredCapabilities = draftList(j, "requiredCapabilities");
    item.allowedPlatforms = draftList(j, "allowedPlatforms");
    item.required = isJsonTrue(j, "required");
    item.enabled = !isJsonFalse(j, "enabled");
    return item;
}

HarnessScenarioPolicyItem HarnessScenarioPolicyItem::empty() {
    HarnessScenarioPolicyItem item;
    item.allowedPlatforms = {QStringLiteral("desktop")};
    return item;
}

Json HarnessScenarioPolicyItem::toJson() const {
    Json j = Json::object();
    j["scenarioId"] = scenarioId;
    j["groupId"] = groupId;
    j["version"] = version;
    putIfNotEmpty(j, "scenarioName", scenarioName);
    putIfNotEmpty(j, "description", description);
    j["requiredCapabilities"] = requiredCapabilities;
    j["allowedPlatforms"] = allowedPlatforms;
    j["required"] = required;
    j["enabled"] = enabled;
    return j;
}

HarnessAgentPolicyItem HarnessAgentPolicyItem::fromJson(const Json& j) {
    HarnessAgentPolicyItem item;
    item.agentId = draftText(j, "agentId");
    item.agentName = memberText(j, "agentName");
    item.icon = read::textOrNone(memberOrNull(j, "icon"));
    item.tools = draftList(j, "tools");
    item.skills = draftList(j, "skills");
    item.deniedTools = draftList(j, "deniedTools");
    item.model = draftTextOr(j, "model", item.model);
    item.mode = draftTextOr(j, "mode", item.mode);
    // A real such as 5.0 and a text such as "high" are no integer.
    item.priority = read::intOrNone(memberOrNull(j, "priority")).value_or(0);
    item.requiredCapabilities = draftList(j, "requiredCapabilities");
    return item;
}

HarnessAgentPolicyItem HarnessAgentPolicyItem::empty() {
    HarnessAgentPolicyItem item;
    item.requiredCapabilities = {QStringLiteral("local_fs")};
    return item;
}

Json HarnessAgentPolicyItem::toJson() const {
    Json j = Json::object();
    j["agentId"] = agentId;
    putIfNotEmpty(j, "agentName", agentName);
    putIfNotEmpty(j, "icon", icon);
    j["tools"] = tools;
    j["skills"] = skills;
    j["deniedTools"] = deniedTools;
    j["model"] = model;
    j["mode"] = mode;
    j["priority"] = priority;
    j["requiredCapabilities"] = requiredCapabilities;
    return j;
}

}  // namespace velmora
