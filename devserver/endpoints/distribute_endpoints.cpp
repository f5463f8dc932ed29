#include "devserver/endpoints/distribute_endpoints.h"

#include <memory>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/project_endpoints.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/subject_endpoints.h"

namespace devserver {

namespace {

void requireInts(const DevRequest& r, std::initializer_list<const char*> keys) {
    for (const char* key : keys) bodyInt(r, key);
}

void requireValue(const DevRequest& r, const char* key, qint64 value) {
    if (bodyInt(r, key) != value) {
        throw EnvelopeError(400, QStringLiteral("参数错误: ") + QLatin1String(key));
    }
}

}  // namespace

void registerDistributeEndpoints(DevServer& server) {
    // The issued task joins the subject's task list; a subject of another researcher is refused.
    auto tasks = std::make_shared<JsonRecordStore>(server.database(), QStringLiteral("user_task"));
    server.addEndpoint("/workbench/distributeSubjectTask", [&server, tasks](const DevRequest& r) {
        requireInts(r, {"subjectId", "groupId", "jsonId", "flowType", "parentId", "nodeId",
                        "taskExecuteType", "aliveTime", "pushWithMsg"});
        if (bodyString(r, "phase").isEmpty()) throw EnvelopeError(400, "参数错误: phase");
        const Json subject = ownedSubject(server.database(), r, bodyInt(r, "subjectId"));
        const qint64 now = nowMs();
        const qint64 alive = bodyInt(r, "aliveTime");
        // The task is named and pictured after the navigation entry it was issued from.
        const auto issued =
            navigationEntry(bodyInt(r, "parentId"), bodyInt(r, "nodeId"), server.siteUrl());
        tasks->insert(Json{
            {"ownerId", *r.accountId},
            {"userId", subject["userId"]},
            {"groupId", subject["groupId"]},
            {"text",
             issued ? (*issued)["text"]
                    : Json(QStringLiteral("下发任务 %1").arg(bodyInt(r, "jsonId")).toStdString())},
            {"img", issued ? (*issued)["img"] : Json("")},
            {"contentType", issued ? (*issued)["contentType"] : Json(-1)},
            {"jsonId", bodyInt(r, "jsonId")},
            {"nodeId", bodyInt(r, "nodeId")},
            {"parentId", bodyInt(r, "parentId")},
            {"status", 1},
            {"productLine", 1},
            {"createTime", now},
            {"startupTime", now},
            {"deadlineTime", alive > 0 ? now + alive : 0},
            {"tableName", "user_task"}});
        return ok("1");
    });
    server.addEndpoint("/workbench/distributeSingleTask", [](const DevRequest& r) {
        requireInts(r, {"userId", "twinId", "groupId", "jsonId", "flowType", "pushWithMsg"});
        requireValue(r, "parentId", -1);
        requireValue(r, "nodeId", -1);
        requireValue(r, "taskExecuteType", 1);
        requireValue(r, "aliveTime", 0);
        requireValue(r, "productLine", 1);
        return ok("1");
    });
}

}  // namespace devserver
