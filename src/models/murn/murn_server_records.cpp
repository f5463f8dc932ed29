#include "models/murn/murn_server_records.h"

#include "models/murn/murn_values.h"

namespace models {

namespace {

using framework::Json;
namespace m = murn_read;

Json positiveIdOrNull(qint64 id) { return id > 0 ? Json(id) : Json(nullptr); }

std::optional<QString> nonEmptyText(const Json& value) {
    QString text = m::textForm(value);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

template <class T>
Json orNullOf(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

}  // namespace

MurnConfigEntity MurnConfigEntity::fromJson(const Json& j) {
    return {m::tolerantInt(m::valueOr(j, "id")), m::tolerantInt(m::valueOr(j, "murnId")),
            m::textForm(m::valueOr(j, "configJson")), m::tolerantInt(m::valueOr(j, "version")),
            m::tolerantInt(m::valueOr(j, "updatedAt"))};
}

Json MurnConfigEntity::toJson() const {
    return Json{{"id", positiveIdOrNull(id)},
                {"murnId", murnId},
                {"configJson", configJson},
                {"version", version}};
}

MurnMemoryEntity MurnMemoryEntity::fromJson(const Json& j) {
    return {m::tolerantInt(m::valueOr(j, "id")),       m::tolerantInt(m::valueOr(j, "murnId")),
            m::textForm(m::valueOr(j, "topic")),       m::textForm(m::valueOr(j, "content")),
            m::textForm(m::valueOr(j, "scope")),       m::tolerantInt(m::valueOr(j, "version")),
            m::tolerantInt(m::valueOr(j, "updatedAt"))};
}

Json MurnMemoryEntity::toJson() const {
    return Json{{"id", positiveIdOrNull(id)}, {"murnId", murnId}, {"topic", topic},
                {"content", content},         {"scope", scope},   {"version", version}};
}

MurnDreamSyncRunEntity MurnDreamSyncRunEntity::fromJson(const Json& j) {
    MurnDreamSyncRunEntity run;
    run.id = m::textForm(m::valueOr(j, "id"));
    const QString scope = m::textForm(m::valueOr(j, "scope"));
    run.scope = scope.isEmpty() ? QStringLiteral("account") : scope;
    run.murnId = m::optionalTolerantInt(m::valueOr(j, "murnId", "murn_id"));
    run.murnDirName = m::textForm(m::valueOr(j, "murnDirName", "murn_dir_name"));
    run.status = m::textForm(m::valueOr(j, "status"));
    run.syncStatus = m::textForm(m::valueOr(j, "syncStatus", "sync_status"));
    run.scheduledFor = m::tolerantInt(m::valueOr(j, "scheduledFor", "scheduled_for"));
    run.startedAt = m::tolerantInt(m::valueOr(j, "startedAt", "started_at"));
    run.completedAt = m::optionalTolerantInt(m::valueOr(j, "completedAt", "completed_at"));
    run.syncedAt = m::optionalTolerantInt(m::valueOr(j, "syncedAt", "synced_at"));
    run.syncAttempts = m::tolerantInt(m::valueOr(j, "syncAttempts", "sync_attempts"));
    run.summary = nonEmptyText(m::valueOr(j, "summary"));
    run.outputMarkdown = nonEmptyText(m::valueOr(j, "outputMarkdown", "output_markdown"));
    run.resultJson = m::tolerantMap(m::valueOr(j, "resultJson", "result_json"));
    run.errorMessage = nonEmptyText(m::valueOr(j, "errorMessage", "error"));
    run.syncError = nonEmptyText(m::valueOr(j, "syncError", "sync_error"));
    run.metadata = m::tolerantMap(m::valueOr(j, "metadata"));
    return run;
}

Json MurnDreamSyncRunEntity::toJson() const {
    return Json{{"id", id},
                {"scope", scope},
                {"murnId", orNullOf(murnId)},
                {"murnDirName", murnDirName},
                {"status", status},
                {"syncStatus", syncStatus},
                {"scheduledFor", scheduledFor},
                {"startedAt", startedAt},
                {"completedAt", orNullOf(completedAt)},
                {"syncedAt", orNullOf(syncedAt)},
                {"syncAttempts", syncAttempts},
                {"summary", orNullOf(summary)},
                {"outputMarkdown", orNullOf(outputMarkdown)},
                {"resultJson", resultJson},
                {"errorMessage", orNullOf(errorMessage)},
                {"syncError", orNullOf(syncError)},
                {"metadata", metadata}};
}

Json MurnDreamSyncPushRequest::toJson() const {
    Json j{{"userId", userId}, {"deviceId", deviceId}, {"opId", opId}, {"scope", scope}};
    if (murnId) j["murnId"] = *murnId;
    Json list = Json::array();
    for (const MurnDreamSyncRunEntity& run : runs) list.push_back(run.toJson());
    j["runs"] = std::move(list);
    return j;
}

MurnDreamSyncPushResult MurnDreamSyncPushResult::fromJson(const Json& j) {
    return {m::tolerantInt(m::valueOr(j, "runsCount", "runs_count")),
            m::tolerantInt(m::valueOr(j, "cursor"))};
}

Json MurnDreamSyncPushResult::toJson() const {
    return Json{{"runsCount", runsCount}, {"cursor", cursor}};
}

Json MurnDreamSyncPullRequest::toJson() const {
    Json j{{"userId", userId},
           {"deviceId", deviceId},
           {"scope", scope},
           {"cursor", cursor},
           {"limit", limit}};
    if (murnId) j["murnId"] = *murnId;
    if (!syncStatus.isEmpty()) j["syncStatus"] = syncStatus;
    return j;
}

MurnDreamSyncPullResult MurnDreamSyncPullResult::fromJson(const Json& j) {
    MurnDreamSyncPullResult result;
    for (const Json& run : m::tolerantList(m::valueOr(j, "runs"))) {
        result.runs.append(MurnDreamSyncRunEntity::fromJson(run));
    }
    result.cursor = m::tolerantInt(m::valueOr(j, "cursor"));
    return result;
}

Json MurnDreamSyncPullResult::toJson() const {
    Json list = Json::array();
    for (const MurnDreamSyncRunEntity& run : runs) list.push_back(run.toJson());
    return Json{{"runs", list}, {"cursor", cursor}};
}

}  // namespace models
