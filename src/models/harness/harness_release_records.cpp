#include "models/harness/harness_release_records.h"

#include "framework/core/json/json_fields.h"
#include "models/harness/harness_registry_values.h"
#include "models/harness/harness_values.h"

namespace models {

namespace {

using framework::Json;
using framework::json::readWith;
namespace r = harness_read;
namespace g = registry_read;

using LoggedManifestRelease = HarnessManifestRelease;
constexpr auto kLoggedManifestReleaseFields = framework::json::fields<LoggedManifestRelease>(
    "HarnessManifestRelease", readWith("id", &LoggedManifestRelease::id, &r::intOrNone),
    readWith("manifestVersion", &LoggedManifestRelease::manifestVersion, &r::textOrNone),
    readWith("product", &LoggedManifestRelease::product, &r::intOrNone),
    readWith("merchant", &LoggedManifestRelease::merchant, &r::textOrNone),
    readWith("layer", &LoggedManifestRelease::layer, &r::textOrNone),
    readWith("clientPlatform", &LoggedManifestRelease::clientPlatform, &r::textOrNone),
    readWith("executionProfile", &LoggedManifestRelease::executionProfile, &r::textOrNone),
    readWith("languageType", &LoggedManifestRelease::languageType, &r::intOrNone),
    readWith("releaseChannel", &LoggedManifestRelease::releaseChannel, &r::textOrNone),
    readWith("rolloutRule", &LoggedManifestRelease::rolloutRule, &g::parseMap),
    readWith("manifest", &LoggedManifestRelease::manifest, &g::parseMap),
    readWith("status", &LoggedManifestRelease::status, &r::intOrNone),
    readWith("createdBy", &LoggedManifestRelease::createdBy, &r::intOrNone),
    readWith("createdAt", &LoggedManifestRelease::createdAt, &r::intOrNone),
    readWith("updatedAt", &LoggedManifestRelease::updatedAt, &r::intOrNone));

using LoggedAuditLog = HarnessAuditLog;
constexpr auto kLoggedAuditLogFields = framework::json::fields<LoggedAuditLog>(
    "HarnessAuditLog", readWith("id", &LoggedAuditLog::id, &r::intOrNone),
    readWith("module", &LoggedAuditLog::module, &r::textOrNone),
    readWith("action", &LoggedAuditLog::action, &r::textOrNone),
    readWith("operatorId", &LoggedAuditLog::operatorId, &r::intOrNone),
    readWith("operatorName", &LoggedAuditLog::operatorName, &r::textOrNone),
    readWith("createdAt", &LoggedAuditLog::createdAt, &r::intOrNone),
    readWith("before", &LoggedAuditLog::before, &g::asMapOrNull),
    readWith("after", &LoggedAuditLog::after, &g::asMapOrNull),
    readWith("remark", &LoggedAuditLog::remark, &r::textOrNone));

using LoggedOperationLog = HarnessOperationLog;
constexpr auto kLoggedOperationLogFields = framework::json::fields<LoggedOperationLog>(
    "HarnessOperationLog", readWith("id", &LoggedOperationLog::id, &r::intOrNone),
    readWith("operationId", &LoggedOperationLog::operationId, &r::textOrNone),
    readWith("deviceId", &LoggedOperationLog::deviceId, &r::textOrNone),
    readWith("product", &LoggedOperationLog::product, &r::intOrNone),
    readWith("layer", &LoggedOperationLog::layer, &r::textOrNone),
    readWith("result", &LoggedOperationLog::result, &r::textOrNone),
    readWith("errorCode", &LoggedOperationLog::errorCode, &r::textOrNone),
    readWith("errorMessage", &LoggedOperationLog::errorMessage, &r::textOrNone),
    readWith("createdAt", &LoggedOperationLog::createdAt, &r::intOrNone),
    readWith("detail", &LoggedOperationLog::detail, &g::asMapOrNull));

}  // namespace

HarnessManifestRelease HarnessManifestRelease::fromJson(const Json& j) {
    return kLoggedManifestReleaseFields.decode(r::objectOrEmpty(j));
}
Json HarnessManifestRelease::toJson() const { return kLoggedManifestReleaseFields.encode(*this); }

HarnessAuditLog HarnessAuditLog::fromJson(const Json& j) {
    return kLoggedAuditLogFields.decode(r::objectOrEmpty(j));
}
Json HarnessAuditLog::toJson() const { return kLoggedAuditLogFields.encode(*this); }

HarnessOperationLog HarnessOperationLog::fromJson(const Json& j) {
    return kLoggedOperationLogFields.decode(r::objectOrEmpty(j));
}
Json HarnessOperationLog::toJson() const { return kLoggedOperationLogFields.encode(*this); }

}  // namespace models
