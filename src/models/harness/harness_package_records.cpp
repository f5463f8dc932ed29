#include "models/harness/harness_package_records.h"

#include "framework/core/json/json_fields.h"
#include "models/harness/harness_registry_values.h"
#include "models/harness/harness_values.h"

namespace models {

namespace {

using framework::Json;
using framework::json::readWith;
namespace r = harness_read;
namespace g = registry_read;

using RegistrySkillPackage = HarnessSkillPackage;
constexpr auto kRegistrySkillPackageFields = framework::json::fields<RegistrySkillPackage>(
    "HarnessSkillPackage", readWith("id", &RegistrySkillPackage::id, &r::intOrNone),
    readWith("skillId", &RegistrySkillPackage::skillId, &r::textOrNone),
    readWith("version", &RegistrySkillPackage::version, &r::textOrNone),
    readWith("groupId", &RegistrySkillPackage::groupId, &r::textOrNone),
    readWith("skillName", &RegistrySkillPackage::skillName, &r::textOrNone),
    readWith("skillIcon", &RegistrySkillPackage::skillIcon, &r::textOrNone),
    readWith("description", &RegistrySkillPackage::description, &r::textOrNone),
    readWith("artifactUrl", &RegistrySkillPackage::artifactUrl, &r::textOrNone),
    readWith("artifactSha256", &RegistrySkillPackage::artifactSha256, &r::textOrNone),
    readWith("signature", &RegistrySkillPackage::signature, &r::textOrNone),
    readWith("requiredCapabilitiesJson", &RegistrySkillPackage::requiredCapabilitiesJson,
             &r::textOrNone),
    readWith("allowedPlatformsJson", &RegistrySkillPackage::allowedPlatformsJson, &r::textOrNone),
    readWith("sizeBytes", &RegistrySkillPackage::sizeBytes, &r::intOrNone),
    readWith("status", &RegistrySkillPackage::status, &r::intOrNone),
    readWith("installCount", &RegistrySkillPackage::installCount, &r::intOrNone),
    readWith("favoriteCount", &RegistrySkillPackage::favoriteCount, &r::intOrNone),
    readWith("createdAt", &RegistrySkillPackage::createdAt, &r::intOrNone),
    readWith("updatedAt", &RegistrySkillPackage::updatedAt, &r::intOrNone),
    readWith("urn", &RegistrySkillPackage::urn, &r::textOrNone),
    readWith("category", &RegistrySkillPackage::category, &r::textOrNone),
    readWith("extensionJson", &RegistrySkillPackage::extensionJson, &r::textOrNone));

using RegistryPluginPackage = HarnessPluginPackage;
constexpr auto kRegistryPluginPackageFields = framework::json::fields<RegistryPluginPackage>(
    "HarnessPluginPackage", readWith("id", &RegistryPluginPackage::id, &r::intOrNone),
    readWith("pluginId", &RegistryPluginPackage::pluginId, &r::textOrNone),
    readWith("version", &RegistryPluginPackage::version, &r::textOrNone),
    readWith("groupId", &RegistryPluginPackage::groupId, &r::textOrNone),
    readWith("pluginName", &RegistryPluginPackage::pluginName, &r::textOrNone),
    readWith("pluginIcon", &RegistryPluginPackage::pluginIcon, &r::textOrNone),
    readWith("description", &RegistryPluginPackage::description, &r::textOrNone),
    readWith("artifactUrl", &RegistryPluginPackage::artifactUrl, &r::textOrNone),
    readWith("artifactSha256", &RegistryPluginPackage::artifactSha256, &r::textOrNone),
    readWith("signature", &RegistryPluginPackage::signature, &r::textOrNone),
    readWith("requiredCapabilitiesJson", &RegistryPluginPackage::requiredCapabilitiesJson,
             &r::textOrNone),
    readWith("allowedPlatformsJson", &RegistryPluginPackage::allowedPlatformsJson, &r::textOrNone),
    readWith("sizeBytes", &RegistryPluginPackage::sizeBytes, &r::intOrNone),
    readWith("status", &RegistryPluginPackage::status, &r::intOrNone),
    readWith("createdAt", &RegistryPluginPackage::createdAt, &r::intOrNone),
    readWith("updatedAt", &RegistryPluginPackage::updatedAt, &r::intOrNone),
    readWith("urn", &RegistryPluginPackage::urn, &r::textOrNone),
    readWith("category", &RegistryPluginPackage::category, &r::textOrNone),
    readWith("icon", &RegistryPluginPackage::icon, &r::textOrNone),
    readWith("extensionJson", &RegistryPluginPackage::extensionJson, &r::textOrNone));

using RegistryScenarioPackage = HarnessScenarioPackage;
constexpr auto kRegistryScenarioPackageFields = framework::json::fields<RegistryScenarioPackage>(
    "HarnessScenarioPackage", readWith("id", &RegistryScenarioPackage::id, &r::intOrNone),
    readWith("scenarioId", &RegistryScenarioPackage::scenarioId, &r::textOrNone),
    readWith("version", &RegistryScenarioPackage::version, &r::textOrNone),
    readWith("groupId", &RegistryScenarioPackage::groupId, &r::textOrNone),
    readWith("scenarioName", &RegistryScenarioPackage::scenarioName, &r::textOrNone),
    readWith("description", &RegistryScenarioPackage::description, &r::textOrNone),
    readWith("scenario", &RegistryScenarioPackage::scenario, &r::textOrNone),
    readWith("artifactUrl", &RegistryScenarioPackage::artifactUrl, &r::textOrNone),
    readWith("artifactSha256", &RegistryScenarioPackage::artifactSha256, &r::textOrNone),
    readWith("signature", &RegistryScenarioPackage::signature, &r::textOrNone),
    readWith("requiredCapabilitiesJson", &RegistryScenarioPackage::requiredCapabilitiesJson,
             &r::textOrNone),
    readWith("allowedPlatformsJson", &RegistryScenarioPackage::allowedPlatformsJson,
             &r::textOrNone),
    readWith("sizeBytes", &RegistryScenarioPackage::sizeBytes, &r::intOrNone),
    readWith("status", &RegistryScenarioPackage::status, &r::intOrNone),
    readWith("createdAt", &RegistryScenarioPackage::createdAt, &r::intOrNone),
    readWith("updatedAt", &RegistryScenarioPackage::updatedAt, &r::intOrNone),
    readWith("urn", &RegistryScenarioPackage::urn, &r::textOrNone),
    readWith("outputJson", &RegistryScenarioPackage::outputJson, &r::textOrNone),
    readWith("uiJson", &RegistryScenarioPackage::uiJson, &r::textOrNone),
    readWith("workflowJson", &RegistryScenarioPackage::workflowJson, &r::textOrNone),
    readWith("dependenciesJson", &RegistryScenarioPackage::dependenciesJson, &r::textOrNone),
    readWith("extensionJson", &RegistryScenarioPackage::extensionJson, &r::textOrNone));

using RegistryKbPackage = HarnessKbPackage;
constexpr auto kRegistryKbPackageFields = framework::json::fields<RegistryKbPackage>(
    "HarnessKbPackage", readWith("id", &RegistryKbPackage::id, &r::intOrNone),
    readWith("kbId", &RegistryKbPackage::kbId, &r::textOrNone),
    readWith("version", &RegistryKbPackage::version, &r::textOrNone),
    readWith("suiteId", &RegistryKbPackage::suiteId, &r::textOrNone),
    readWith("merchant", &RegistryKbPackage::merchant, &r::textOrNone),
    readWith("urn", &RegistryKbPackage::urn, &r::textOrNone),
    readWith("category", &RegistryKbPackage::category, &r::textOrNone),
    readWith("kbFormat", &RegistryKbPackage::kbFormat, &r::textOrNone),
    readWith("contentType", &RegistryKbPackage::contentType, &r::textOrNone),
    readWith("displayName", &RegistryKbPackage::displayName, &r::textOrNone),
    readWith("description", &RegistryKbPackage::description, &r::textOrNone),
    readWith("artifactUrl", &RegistryKbPackage::artifactUrl, &r::textOrNone),
    readWith("artifactSha256", &RegistryKbPackage::artifactSha256, &r::textOrNone),
    readWith("sizeBytes", &RegistryKbPackage::sizeBytes, &r::intOrNone),
    readWith("provides", &RegistryKbPackage::provides, &r::textList),
    readWith("status", &RegistryKbPackage::status, &r::intOrNone),
    readWith("createdAt", &RegistryKbPackage::createdAt, &r::intOrNone),
    readWith("updatedAt", &RegistryKbPackage::updatedAt, &r::intOrNone));

using RegistryAgentResource = HarnessAgentResource;
constexpr auto kRegistryAgentResourceFields = framework::json::fields<RegistryAgentResource>(
    "HarnessAgentResource", readWith("id", &RegistryAgentResource::id, &r::intOrNone),
    readWith("agentId", &RegistryAgentResource::agentId, &r::textOrNone),
    readWith("pluginId", &RegistryAgentResource::pluginId, &r::textOrNone),
    readWith("version", &RegistryAgentResource::version, &r::textOrNone),
    readWith("suiteId", &RegistryAgentResource::suiteId, &r::textOrNone),
    readWith("merchant", &RegistryAgentResource::merchant, &r::textOrNone),
    readWith("agentName", &RegistryAgentResource::agentName, &r::textOrNone),
    readWith("urn", &RegistryAgentResource::urn, &r::textOrNone),
    readWith("resourceType", &RegistryAgentResource::resourceType, &r::textOrNone),
    readWith("category", &RegistryAgentResource::category, &r::textOrNone),
    readWith("agentIcon", &RegistryAgentResource::agentIcon, &r::textOrNone),
    readWith("exposes", &RegistryAgentResource::exposes, &r::textList),
    readWith("triggers", &RegistryAgentResource::triggers, &r::objectList),
    readWith("status", &RegistryAgentResource::status, &r::intOrNone),
    readWith("createdAt", &RegistryAgentResource::createdAt, &r::intOrNone),
    readWith("updatedAt", &RegistryAgentResource::updatedAt, &r::intOrNone));

using RegistryNamespace = HarnessNamespace;
constexpr auto kRegistryNamespaceFields = framework::json::fields<RegistryNamespace>(
    "HarnessNamespace", readWith("id", &RegistryNamespace::id, &r::intOrNone),
    readWith("product", &RegistryNamespace::product, &r::intOrNone),
    readWith("layer", &RegistryNamespace::layer, &r::textOrNone),
    readWith("namespaceKey", &RegistryNamespace::namespaceKey, &r::textOrNone),
    readWith("description", &RegistryNamespace::description, &r::textOrNone),
    readWith("status", &RegistryNamespace::status, &r::intOrNone),
    readWith("createdAt", &RegistryNamespace::createdAt, &r::intOrNone),
    readWith("updatedAt", &RegistryNamespace::updatedAt, &r::intOrNone));

}  // namespace

HarnessSkillPackage HarnessSkillPackage::fromJson(const Json& j) {
    return kRegistrySkillPackageFields.decode(r::objectOrEmpty(j));
}
Json HarnessSkillPackage::toJson() const { return kRegistrySkillPackageFields.encode(*this); }

HarnessPluginPackage HarnessPluginPackage::fromJson(const Json& j) {
    return kRegistryPluginPackageFields.decode(r::objectOrEmpty(j));
}
Json HarnessPluginPackage::toJson() const { return kRegistryPluginPackageFields.encode(*this); }

HarnessScenarioPackage HarnessScenarioPackage::fromJson(const Json& j) {
    return kRegistryScenarioPackageFields.decode(r::objectOrEmpty(j));
}
Json HarnessScenarioPackage::toJson() const { return kRegistryScenarioPackageFields.encode(*this); }

HarnessKbPackage HarnessKbPackage::fromJson(const Json& j) {
    return kRegistryKbPackageFields.decode(r::objectOrEmpty(j));
}
Json HarnessKbPackage::toJson() const { return kRegistryKbPackageFields.encode(*this); }

HarnessAgentResource HarnessAgentResource::fromJson(const Json& j) {
    return kRegistryAgentResourceFields.decode(r::objectOrEmpty(j));
}
Json HarnessAgentResource::toJson() const { return kRegistryAgentResourceFields.encode(*this); }

HarnessNamespace HarnessNamespace::fromJson(const Json& j) {
    return kRegistryNamespaceFields.decode(r::objectOrEmpty(j));
}
Json HarnessNamespace::toJson() const { return kRegistryNamespaceFields.encode(*this); }

}  // namespace models
