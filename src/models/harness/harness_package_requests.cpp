#include "models/harness/harness_package_requests.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

using framework::Json;
using framework::json::field;
using framework::json::fields;

template <class Save>
constexpr auto packageSaveFields(const char* name, std::optional<QString> Save::*packageId,
                                 const char* idKey) {
    return fields<Save>(name, field("id", &Save::id).omitNull(), field(idKey, packageId),
                        field("version", &Save::version), field("groupId", &Save::groupId),
                        field("artifactUrl", &Save::artifactUrl),
                        field("artifactSha256", &Save::artifactSha256),
                        field("signature", &Save::signature),
                        field("requiredCapabilitiesJson", &Save::requiredCapabilitiesJson),
                        field("allowedPlatformsJson", &Save::allowedPlatformsJson),
                        field("sizeBytes", &Save::sizeBytes), field("status", &Save::status));
}

using SaveScenario = SaveHarnessScenarioPackageRequest;
constexpr auto kSaveScenarioFields = fields<SaveScenario>(
    "SaveHarnessScenarioPackageRequest", field("id", &SaveScenario::id).omitNull(),
    field("scenarioId", &SaveScenario::scenarioId), field("version", &SaveScenario::version),
    field("groupId", &SaveScenario::groupId), field("scenario", &SaveScenario::scenario).omitNull(),
    field("artifactUrl", &SaveScenario::artifactUrl),
    field("artifactSha256", &SaveScenario::artifactSha256),
    field("signature", &SaveScenario::signature),
    field("requiredCapabilitiesJson", &SaveScenario::requiredCapabilitiesJson),
    field("allowedPlatformsJson", &SaveScenario::allowedPlatformsJson),
    field("outputJson", &SaveScenario::outputJson).omitNull(),
    field("uiJson", &SaveScenario::uiJson).omitNull(),
    field("workflowJson", &SaveScenario::workflowJson).omitNull(),
    field("dependenciesJson", &SaveScenario::dependenciesJson).omitNull(),
    field("extensionJson", &SaveScenario::extensionJson).omitNull(),
    field("sizeBytes", &SaveScenario::sizeBytes), field("status", &SaveScenario::status));

using SuiteItems = QueryHarnessSuiteItemsRequest;
constexpr auto kSuiteItemsFields = fields<SuiteItems>(
    "QueryHarnessSuiteItemsRequest", field("suiteId", &SuiteItems::suiteId),
    field("merchant", &SuiteItems::merchant), field("pageNo", &SuiteItems::pageNo),
    field("pageSize", &SuiteItems::pageSize));

}  // namespace

Json SaveHarnessSkillPackageRequest::toJson() const {
    static constexpr auto table = packageSaveFields<SaveHarnessSkillPackageRequest>(
        "SaveHarnessSkillPackageRequest", &SaveHarnessSkillPackageRequest::skillId, "skillId");
    return table.encode(*this);
}

Json SaveHarnessPluginPackageRequest::toJson() const {
    static constexpr auto table = packageSaveFields<SaveHarnessPluginPackageRequest>(
        "SaveHarnessPluginPackageRequest", &SaveHarnessPluginPackageRequest::pluginId, "pluginId");
    return table.encode(*this);
}

Json SaveHarnessScenarioPackageRequest::toJson() const { return kSaveScenarioFields.encode(*this); }

Json QueryHarnessPackagesRequest::toJson(const char* idKey) const {
    Json j = Json::object();
    j[idKey] = framework::json::orNull(packageId);
    j["groupId"] = framework::json::orNull(groupId);
    j["status"] = framework::json::orNull(status);
    j["pageNo"] = framework::json::orNull(pageNo);
    j["pageSize"] = pageSize;
    return j;
}

Json QueryHarnessSuiteItemsRequest::toJson() const { return kSuiteItemsFields.encode(*this); }

}  // namespace models
