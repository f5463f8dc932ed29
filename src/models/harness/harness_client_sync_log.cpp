#include "models/harness/harness_client_sync_log.h"

#include "framework/core/json/json_fields.h"
#include "models/harness/harness_suite_values.h"
#include "models/harness/harness_values.h"

namespace models {

namespace {

using framework::Json;
using framework::json::readWith;
namespace r = harness_read;
using SyncLog = HarnessClientSyncLog;

constexpr auto kSyncLogFields = framework::json::fields<SyncLog>(
    "HarnessClientSyncLog", readWith("id", &SyncLog::id, &r::intOrNone),
    readWith("operationId", &SyncLog::operationId, &r::text),
    readWith("userId", &SyncLog::userId, &r::intOrNone),
    readWith("deviceId", &SyncLog::deviceId, &r::textOrNone),
    readWith("product", &SyncLog::product, &r::intOrNone),
    readWith("layer", &SyncLog::layer, &r::textOrNone),
    readWith("clientPlatform", &SyncLog::clientPlatform, &r::textOrNone),
    readWith("executionProfile", &SyncLog::executionProfile, &r::textOrNone),
    readWith("capabilities", &SyncLog::capabilities, &suite_read::capabilities),
    readWith("manifestVersion", &SyncLog::manifestVersion, &r::textOrNone),
    readWith("result", &SyncLog::result, &r::textOrNone),
    readWith("errorCode", &SyncLog::errorCode, &r::textOrNone),
    readWith("errorMessage", &SyncLog::errorMessage, &r::textOrNone),
    readWith("detail", &SyncLog::detail, &suite_read::detail),
    readWith("createdAt", &SyncLog::createdAt, &r::intOrNone));

}  // namespace

HarnessClientSyncLog HarnessClientSyncLog::fromJson(const Json& j) {
    return kSyncLogFields.decode(j.is_object() ? j : Json::object());
}

Json HarnessClientSyncLog::toJson() const { return kSyncLogFields.encode(*this); }

}  // namespace models
