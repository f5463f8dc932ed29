#include "models/harness/harness_manifest_request.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

using ManifestQuery = QueryHarnessManifestRequest;
constexpr auto kManifestQueryFields = framework::json::fields<ManifestQuery>(
    "QueryHarnessManifestRequest", framework::json::field("product", &ManifestQuery::product),
    framework::json::field("layer", &ManifestQuery::layer),
    framework::json::field("clientPlatform", &ManifestQuery::clientPlatform),
    framework::json::field("executionProfile", &ManifestQuery::executionProfile),
    framework::json::field("languageType", &ManifestQuery::languageType),
    framework::json::field("deviceId", &ManifestQuery::deviceId),
    framework::json::field("currentManifestVersion", &ManifestQuery::currentManifestVersion),
    framework::json::field("capabilities", &ManifestQuery::capabilities),
    framework::json::field("appVersion", &ManifestQuery::appVersion),
    framework::json::field("merchant", &ManifestQuery::merchant),
    framework::json::field("channel", &ManifestQuery::channel));

}  // namespace

framework::Json QueryHarnessManifestRequest::toJson() const {
    return kManifestQueryFields.encode(*this);
}

}  // namespace models
