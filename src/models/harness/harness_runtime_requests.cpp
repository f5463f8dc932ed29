#include "models/harness/harness_runtime_requests.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

using framework::Json;
using framework::json::field;
using framework::json::fields;

using ByLanguages = QueryHarnessManifestByLanguagesRequest;
constexpr auto kByLanguagesFields = fields<ByLanguages>(
    "QueryHarnessManifestByLanguagesRequest", field("product", &ByLanguages::product),
    field("layer", &ByLanguages::layer), field("clientPlatform", &ByLanguages::clientPlatform),
    field("executionProfile", &ByLanguages::executionProfile),
    field("languageTypes", &ByLanguages::languageTypes), field("deviceId", &ByLanguages::deviceId),
    field("capabilities", &ByLanguages::capabilities),
    field("appVersion", &ByLanguages::appVersion), field("merchant", &ByLanguages::merchant),
    field("channel", &ByLanguages::channel));

using SyncReport = SaveHarnessSyncReportRequest;
constexpr auto kSyncReportFields = fields<SyncReport>(
    "SaveHarnessSyncReportRequest", field("operationId", &SyncReport::operationId),
    field("deviceId", &SyncReport::deviceId), field("product", &SyncReport::product),
    field("layer", &SyncReport::layer), field("clientPlatform", &SyncReport::clientPlatform),
    field("executionProfile", &SyncReport::executionProfile),
    field("capabilities", &SyncReport::capabilities),
    field("manifestVersion", &SyncReport::manifestVersion), field("result", &SyncReport::result),
    field("errorCode", &SyncReport::errorCode), field("errorMessage", &SyncReport::errorMessage),
    field("detail", &SyncReport::detail));

using Import = ImportHarnessManifestRequest;
constexpr auto kImportFields = fields<Import>(
    "ImportHarnessManifestRequest", field("manifest", &Import::manifest),
    field("dryRun", &Import::dryRun), field("importPlugins", &Import::importPlugins),
    field("importSkills", &Import::importSkills),
    field("importScenarios", &Import::importScenarios),
    field("importAgents", &Import::importAgents), field("importKbs", &Import::importKbs));

}  // namespace

Json QueryHarnessManifestByLanguagesRequest::toJson() const {
    return kByLanguagesFields.encode(*this);
}
Json SaveHarnessSyncReportRequest::toJson() const { return kSyncReportFields.encode(*this); }
Json ImportHarnessManifestRequest::toJson() const { return kImportFields.encode(*this); }

Json QueryHarnessManifestPreviewRequest::toJson() const {
    return Json{{"product", product},
                {"layer", framework::json::orNull(layer)},
                {"languageType", languageType},
                {"platforms", platforms},
                {"channel", "stable"}};
}

Json QueryHarnessManifestDeltaRequest::toJson() const {
    return Json{{"product", product},
                {"layer", framework::json::orNull(layer)},
                {"languageType", languageType},
                {"platforms", platforms},
                {"baselineManifestVersion", framework::json::orNull(baselineManifestVersion)},
                {"channel", "stable"}};
}

}  // namespace models
