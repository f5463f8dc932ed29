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

// A plugin, skill or scenario item: its id and the keys all three share, written around the
// scenario's name and description in the order the policy documents keep.
template <class Item>
void readPackageItem(Item& item, QString Item::*id, const Json& j, const char* idKey) {
    item.*id = draftText(j, idKey);
    item.groupId = draftText(j, "groupId");
    item.version = draftText(j, "version");
    item.requiredCapabilities = draftList(j, "requiredCapabilities");
    item.allowedPlatforms = draftList(j, "allowedPlatforms");
    if constexpr (requires { item.required; }) item.required = isJsonTrue(j, "required");
    item.enabled = !isJsonFalse(j, "enabled");
}

template <class Item>
void writePackageHead(Json& j, const Item& item, QString Item::*id, const char* idKey) {
    j[idKey] = item.*id;
    j["groupId"] = item.groupId;
    j["version"] = item.version;
}

template <class Item>
void writePackageTail(Json& j, const Item& item) {
    j["requiredCapabilities"] = item.requiredCapabilities;
    j["allowedPlatforms"] = item.allowedPlatforms;
    if constexpr (requires { item.required; }) j["required"] = item.required;
    j["enabled"] = item.enabled;
}

// A new item offered on the desktop.
template <class Item>
Item desktopPackageItem() {
    Item item;
    item.allowedPlatforms = {QStringLiteral("desktop")};
    return item;
}

}  // namespace

QList<QString> asStringList(const Json& value) { return read::textList(value); }

HarnessPluginPolicyItem HarnessPluginPolicyItem::fromJson(const Json& j) {
    HarnessPluginPolicyItem item;
    readPackageItem(item, &HarnessPluginPolicyItem::pluginId, j, "pluginId");
    return item;
}

HarnessPluginPolicyItem HarnessPluginPolicyItem::empty() {
    return desktopPackageItem<HarnessPluginPolicyItem>();
}

Json HarnessPluginPolicyItem::toJson() const {
    Json j = Json::object();
    writePackageHead(j, *this, &HarnessPluginPolicyItem::pluginId, "pluginId");
    writePackageTail(j, *this);
    return j;
}

HarnessSkillPolicyItem HarnessSkillPolicyItem::fromJson(const Json& j) {
    HarnessSkillPolicyItem item;
    readPackageItem(item, &HarnessSkillPolicyItem::skillId, j, "skillId");
    return item;
}

HarnessSkillPolicyItem HarnessSkillPolicyItem::empty() {
    return desktopPackageItem<HarnessSkillPolicyItem>();
}

Json HarnessSkillPolicyItem::toJson() const {
    Json j = Json::object();
    writePackageHead(j, *this, &HarnessSkillPolicyItem::skillId, "skillId");
    writePackageTail(j, *this);
    return j;
}

HarnessScenarioPolicyItem HarnessScenarioPolicyItem::fromJson(const Json& j) {
    HarnessScenarioPolicyItem item;
    readPackageItem(item, &HarnessScenarioPolicyItem::scenarioId, j, "scenarioId");
    item.scenarioName = memberText(j, "scenarioName");
    item.description = memberText(j, "description");
    return item;
}

HarnessScenarioPolicyItem HarnessScenarioPolicyItem::empty() {
    return desktopPackageItem<HarnessScenarioPolicyItem>();
}

Json HarnessScenarioPolicyItem::toJson() const {
    Json j = Json::object();
    writePackageHead(j, *this, &HarnessScenarioPolicyItem::scenarioId, "scenarioId");
    putIfNotEmpty(j, "scenarioName", scenarioName);
    putIfNotEmpty(j, "description", description);
    writePackageTail(j, *this);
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
