#include "models/harness/harness_manifest_items.h"

#include "framework/core/json/json_fields.h"
#include "models/harness/harness_values.h"

namespace models {

namespace {

using framework::Json;
using framework::json::fields;
using framework::json::readWith;
namespace r = harness_read;

// "packageUrl" and "sha256", or their "artifact…" names when absent or null.
std::optional<QString> withFallback(const Json& j, const char* key, const char* fallbackKey) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) return r::textOrNone(*it);
    auto fallback = j.find(fallbackKey);
    return fallback == j.end() ? std::nullopt : r::textOrNone(*fallback);
}

template <class Item>
Item withPackageFallbacks(Item item, const Json& j) {
    item.packageUrl = withFallback(j, "packageUrl", "artifactUrl");
    item.sha256 = withFallback(j, "sha256", "artifactSha256");
    return item;
}

constexpr auto kManifestPluginFields = fields<HarnessPluginItem>(
    "HarnessPluginItem", readWith("pluginId", &HarnessPluginItem::pluginId, &r::text),
    readWith("version", &HarnessPluginItem::version, &r::textOrNone),
    readWith("packageUrl", &HarnessPluginItem::packageUrl, &r::textOrNone),
    readWith("sha256", &HarnessPluginItem::sha256, &r::textOrNone),
    readWith("requiredCapabilities", &HarnessPluginItem::requiredCapabilities, &r::textList),
    readWith("allowedPlatforms", &HarnessPluginItem::allowedPlatforms, &r::textList),
    readWith("required", &HarnessPluginItem::required, r::boolFalse),
    readWith("enabled", &HarnessPluginItem::enabled, r::boolTrue),
    readWith("urn", &HarnessPluginItem::urn, &r::textOrNone).omitNull(),
    readWith("extension", &HarnessPluginItem::extension, &r::objectOrNone).omitNull());

constexpr auto kManifestSkillFields = fields<HarnessSkillItem>(
    "HarnessSkillItem", readWith("skillId", &HarnessSkillItem::skillId, &r::text),
    readWith("version", &HarnessSkillItem::version, &r::textOrNone),
    readWith("packageUrl", &HarnessSkillItem::packageUrl, &r::textOrNone),
    readWith("sha256", &HarnessSkillItem::sha256, &r::textOrNone),
    readWith("requiredCapabilities", &HarnessSkillItem::requiredCapabilities, &r::textList),
    readWith("allowedPlatforms", &HarnessSkillItem::allowedPlatforms, &r::textList),
    readWith("enabled", &HarnessSkillItem::enabled, r::boolTrue),
    readWith("urn", &HarnessSkillItem::urn, &r::textOrNone).omitNull(),
    readWith("extension", &HarnessSkillItem::extension, &r::objectOrNone).omitNull());

using ScenarioItem = HarnessScenarioItem;
constexpr auto kManifestScenarioFields = fields<ScenarioItem>(
    "HarnessScenarioItem", readWith("scenarioId", &ScenarioItem::scenarioId, &r::text),
    readWith("version", &ScenarioItem::version, &r::textOrNone),
    readWith("groupId", &ScenarioItem::groupId, &r::textOrNone),
    readWith("scenarioName", &ScenarioItem::scenarioName, &r::textOrNone),
    readWith("description", &ScenarioItem::description, &r::textOrNone),
    readWith("scenario", &ScenarioItem::scenario, &r::textOrNone),
    readWith("packageUrl", &ScenarioItem::packageUrl, &r::textOrNone),
    readWith("sha256", &ScenarioItem::sha256, &r::textOrNone),
    readWith("requiredCapabilities", &ScenarioItem::requiredCapabilities, &r::textList),
    readWith("allowedPlatforms", &ScenarioItem::allowedPlatforms, &r::textList),
    readWith("enabled", &ScenarioItem::enabled, r::boolTrue),
    readWith("status", &ScenarioItem::status, &r::intOrNone),
    readWith("sizeBytes", &ScenarioItem::sizeBytes, &r::intOrNone),
    readWith("createdAt", &ScenarioItem::createdAt, &r::intOrNone),
    readWith("updatedAt", &ScenarioItem::updatedAt, &r::intOrNone),
    readWith("urn", &ScenarioItem::urn, &r::textOrNone).omitNull(),
    readWith("skillScope", &ScenarioItem::skillScope, &r::objectOrNone).omitNull(),
    readWith("output", &ScenarioItem::output, &r::objectOrNone).omitNull(),
    readWith("ui", &ScenarioItem::ui, &r::objectOrNone).omitNull(),
    readWith("workflow", &ScenarioItem::workflow, &r::objectOrNone).omitNull(),
    readWith("dependencies", &ScenarioItem::dependencies, &r::objectOrNone).omitNull(),
    readWith("extension", &ScenarioItem::extension, &r::objectOrNone).omitNull());

constexpr auto kManifestKbFields =
    fields<HarnessKbItem>("HarnessKbItem", readWith("kbId", &HarnessKbItem::kbId, &r::text),
                          readWith("version", &HarnessKbItem::version, &r::textOrNone),
                          readWith("packageUrl", &HarnessKbItem::packageUrl, &r::textOrNone),
                          readWith("sha256", &HarnessKbItem::sha256, &r::textOrNone),
                          readWith("provides", &HarnessKbItem::provides, &r::textList),
                          readWith("enabled", &HarnessKbItem::enabled, r::boolTrue),
                          readWith("urn", &HarnessKbItem::urn, &r::textOrNone).omitNull());

using ManifestPolicy = HarnessAgentPolicy;
constexpr auto kManifestAgentPolicyFields = fields<ManifestPolicy>(
    "HarnessAgentPolicy", readWith("policyKey", &ManifestPolicy::policyKey, &r::textOrNone),
    readWith("product", &ManifestPolicy::product, &r::intOrNone),
    readWith("layer", &ManifestPolicy::layer, &r::textOrNone),
    readWith("clientPlatform", &ManifestPolicy::clientPlatform, &r::textOrNone),
    readWith("executionProfile", &ManifestPolicy::executionProfile, &r::textOrNone),
    readWith("scene", &ManifestPolicy::scene, &r::textOrNone),
    readWith("languageType", &ManifestPolicy::languageType, &r::intOrNone),
    readWith("agentId", &ManifestPolicy::agentId, &r::text),
    readWith("agentName", &ManifestPolicy::agentName, &r::textOrNone),
    readWith("icon", &ManifestPolicy::icon, &r::textOrNone),
    readWith("tools", &ManifestPolicy::tools, &r::textList),
    readWith("skills", &ManifestPolicy::skills, &r::textList),
    readWith("deniedTools", &ManifestPolicy::deniedTools, &r::textList),
    readWith("requiredCapabilities", &ManifestPolicy::requiredCapabilities, &r::textList),
    readWith("model", &ManifestPolicy::model, &r::textOrNone),
    readWith("mode", &ManifestPolicy::mode, &r::textOrNone),
    readWith("priority", &ManifestPolicy::priority, &r::intOrNone),
    readWith("status", &ManifestPolicy::status, &r::intOrNone),
    readWith("version", &ManifestPolicy::version, &r::intOrNone),
    readWith("id", &ManifestPolicy::id, &r::intOrNone));

constexpr auto kManifestSkippedFields = fields<HarnessSkippedItem>(
    "HarnessSkippedItem", readWith("itemType", &HarnessSkippedItem::itemType, &r::textOrNone),
    readWith("itemId", &HarnessSkippedItem::itemId, &r::textOrNone),
    readWith("reason", &HarnessSkippedItem::reason, &r::textOrNone),
    readWith("message", &HarnessSkippedItem::message, &r::textOrNone));

}  // namespace

HarnessPluginItem HarnessPluginItem::fromJson(const Json& j) {
    return withPackageFallbacks(kManifestPluginFields.decode(r::objectOrEmpty(j)),
                                r::objectOrEmpty(j));
}
Json HarnessPluginItem::toJson() const { return kManifestPluginFields.encode(*this); }

HarnessSkillItem HarnessSkillItem::fromJson(const Json& j) {
    return withPackageFallbacks(kManifestSkillFields.decode(r::objectOrEmpty(j)),
                                r::objectOrEmpty(j));
}
Json HarnessSkillItem::toJson() const { return kManifestSkillFields.encode(*this); }

HarnessScenarioItem HarnessScenarioItem::fromJson(const Json& j) {
    return withPackageFallbacks(kManifestScenarioFields.decode(r::objectOrEmpty(j)),
                                r::objectOrEmpty(j));
}
Json HarnessScenarioItem::toJson() const { return kManifestScenarioFields.encode(*this); }

HarnessKbItem HarnessKbItem::fromJson(const Json& j) {
    return withPackageFallbacks(kManifestKbFields.decode(r::objectOrEmpty(j)), r::objectOrEmpty(j));
}
Json HarnessKbItem::toJson() const { return kManifestKbFields.encode(*this); }

HarnessAgentPolicy HarnessAgentPolicy::fromJson(const Json& j) {
    return kManifestAgentPolicyFields.decode(r::objectOrEmpty(j));
}
Json HarnessAgentPolicy::toJson() const { return kManifestAgentPolicyFields.encode(*this); }

HarnessSkippedItem HarnessSkippedItem::fromJson(const Json& j) {
    return kManifestSkippedFields.decode(r::objectOrEmpty(j));
}
Json HarnessSkippedItem::toJson() const { return kManifestSkippedFields.encode(*this); }

}  // namespace models
