#include "quintarel/services/dream/auto_dream_run_record.h"

#include "framework/core/clock.h"
#include "models/murn/murn_values.h"
#include "quintarel/models/auto_dream_time.h"
#include "velmora/core/utils/loose_int.h"

namespace quintarel {

using framework::Json;

namespace {

const Json& runColumn(const Json& row, const char* name) {
    static const Json kNull;
    const auto it = row.find(name);
    return it == row.end() ? kNull : *it;
}

std::optional<QDateTime> runOptTime(const Json& row, const char* name) {
    return dreamTimeFromMs(runColumn(row, name));
}

QDateTime runTime(const Json& row, const char* name) {
    return runOptTime(row, name).value_or(framework::Clock::now());
}

std::optional<QString> runOptText(const Json& row, const char* name) {
    const Json& value = runColumn(row, name);
    if (value.is_null()) return std::nullopt;
    return models::murn_read::textForm(value);
}

QString runName(const Json& row, const char* name) {
    const Json& value = runColumn(row, name);
    return value.is_string() ? value.get<QString>() : QString();
}

}  // namespace

Json AutoDreamRunRecord::toDbMap() const {
    return Json{{"id", id},
                {"scope", scope},
                {"murn_id", framework::json::orNull(murnId)},
                {"status", autoDreamStatusName(status)},
                {"sync_status", autoDreamSyncStatusName(syncStatus)},
                {"scheduled_for", scheduledFor.toMSecsSinceEpoch()},
                {"started_at", startedAt.toMSecsSinceEpoch()},
                {"completed_at", dreamTimeToMs(completedAt)},
                {"last_success_input_at", dreamTimeToMs(lastSuccessInputAt)},
                {"input_watermark", dreamTimeToMs(inputWatermark)},
                {"summary", framework::json::orNull(summary)},
                {"result_json", framework::json::dump(resultJson)},
                {"error", framework::json::orNull(error)},
                {"synced_at", dreamTimeToMs(syncedAt)},
                {"sync_attempts", syncAttempts},
                {"sync_error", framework::json::orNull(syncError)},
                {"created_at", createdAt.toMSecsSinceEpoch()},
                {"updated_at", updatedAt.toMSecsSinceEpoch()}};
}

AutoDreamRunRecord AutoDreamRunRecord::fromDbMap(const Json& row) {
    AutoDreamRunRecord record;
    const Json& id = runColumn(row, "id");
    record.id = id.is_null() ? QString() : models::murn_read::textForm(id);
    if (const Json& scope = runColumn(row, "scope"); !scope.is_null())
        record.scope = models::murn_read::textForm(scope);
    record.murnId = runOptText(row, "murn_id");
    record.status = autoDreamStatusFromName(runName(row, "status"));
    record.syncStatus = autoDreamSyncStatusFromName(runName(row, "sync_status"));
    record.scheduledFor = runTime(row, "scheduled_for");
    record.startedAt = runTime(row, "started_at");
    record.completedAt = runOptTime(row, "completed_at");
    record.lastSuccessInputAt = runOptTime(row, "last_success_input_at");
    record.inputWatermark = runOptTime(row, "input_watermark");
    record.summary = runOptText(row, "summary");
    record.resultJson = models::murn_read::tolerantMap(runColumn(row, "result_json"));
    record.error = runOptText(row, "error");
    record.syncedAt = runOptTime(row, "synced_at");
    const Json& attempts = runColumn(row, "sync_attempts");
    if (attempts.is_number()) record.syncAttempts = velmora::parseLooseInt(attempts).value_or(0);
    record.syncError = runOptText(row, "sync_error");
    record.createdAt = runTime(row, "created_at");
    record.updatedAt = runTime(row, "updated_at");
    return record;
}

}  // namespace quintarel
