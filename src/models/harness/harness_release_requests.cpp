#include "models/harness/harness_release_requests.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

using framework::Json;
using framework::json::field;
using framework::json::fields;

using QueryNamespaces = QueryHarnessNamespacesRequest;
constexpr auto kQueryNamespacesFields = fields<QueryNamespaces>(
    "QueryHarnessNamespacesRequest", field("product", &QueryNamespaces::product),
    field("layer", &QueryNamespaces::layer), field("status", &QueryNamespaces::status),
    field("pageNo", &QueryNamespaces::pageNo), field("pageSize", &QueryNamespaces::pageSize));

using SaveNamespace = SaveHarnessNamespaceRequest;
constexpr auto kSaveNamespaceFields = fields<SaveNamespace>(
    "SaveHarnessNamespaceRequest", field("id", &SaveNamespace::id),
    field("product", &SaveNamespace::product), field("layer", &SaveNamespace::layer),
    field("namespaceKey", &SaveNamespace::namespaceKey),
    field("description", &SaveNamespace::description), field("status", &SaveNamespace::status));

using QueryReleases = QueryHarnessReleasesRequest;
constexpr auto kQueryReleasesFields = fields<QueryReleases>(
    "QueryHarnessReleasesRequest", field("product", &QueryReleases::product),
    field("merchant", &QueryReleases::merchant), field("layer", &QueryReleases::layer),
    field("clientPlatform", &QueryReleases::clientPlatform),
    field("executionProfile", &QueryReleases::executionProfile),
    field("languageType", &QueryReleases::languageType), field("status", &QueryReleases::status),
    field("pageNo", &QueryReleases::pageNo), field("pageSize", &QueryReleases::pageSize));

using Publish = PublishHarnessReleaseRequest;
constexpr auto kPublishFields = fields<Publish>(
    "PublishHarnessReleaseRequest", field("id", &Publish::id),
    field("publishMode", &Publish::publishMode), field("grayPercent", &Publish::grayPercent),
    field("grayDeviceTagExpr", &Publish::grayDeviceTagExpr),
    field("effectiveAt", &Publish::effectiveAt));

using Rollback = RollbackHarnessReleaseRequest;
constexpr auto kRollbackFields =
    fields<Rollback>("RollbackHarnessReleaseRequest", field("releaseId", &Rollback::releaseId),
                     field("targetReleaseId", &Rollback::targetReleaseId).omitNull(),
                     field("reason", &Rollback::reason));

}  // namespace

Json QueryHarnessNamespacesRequest::toJson() const { return kQueryNamespacesFields.encode(*this); }
Json SaveHarnessNamespaceRequest::toJson() const { return kSaveNamespaceFields.encode(*this); }
Json QueryHarnessReleasesRequest::toJson() const { return kQueryReleasesFields.encode(*this); }
Json PublishHarnessReleaseRequest::toJson() const { return kPublishFields.encode(*this); }
Json RollbackHarnessReleaseRequest::toJson() const { return kRollbackFields.encode(*this); }

Json SaveHarnessReleaseRequest::toJson() const {
    using framework::json::orNull;
    Json j = Json::object();
    if (id) j["id"] = *id;
    j["manifestVersion"] = orNull(manifestVersion);
    j["product"] = product;
    j["layer"] = orNull(layer);
    j["clientPlatform"] = orNull(clientPlatform);
    j["executionProfile"] = orNull(executionProfile);
    j["languageType"] = languageType;
    j["releaseChannel"] = orNull(releaseChannel);
    j["channel"] = orNull(releaseChannel);
    j["rolloutRule"] = nullptr;
    j["manifest"] = manifest;
    j["operatorId"] = nullptr;
    j["status"] = 1;
    return j;
}

}  // namespace models
