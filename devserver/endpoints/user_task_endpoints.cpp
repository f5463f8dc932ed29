#include "devserver/endpoints/user_task_endpoints.h"

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/user_endpoints.h"

namespace devserver {

namespace {

// The caller's tasks for one user and group (any group for a negative id), newest first.
QList<Json> tasksOf(const JsonRecordStore& tasks, const DevRequest& r) {
    const qint64 userId = bodyInt(r, "userId");
    const qint64 groupId = bodyInt(r, "groupId");
    QList<Json> out;
    for (Json task : tasks.all()) {
        if (task["ownerId"] != *r.accountId || task["userId"] != userId) continue;
        if (groupId > 0 && task.value("groupId", Json()) != groupId) continue;
        task.erase("ownerId");
        out.prepend(std::move(task));
    }
    return out;
}

Json taskPage(const QList<Json>& all, qint64 current, qint64 size) {
    Json items = Json::array();
    for (qint64 i = (current - 1) * size; i >= 0 && i < all.size() && i < current * size; ++i) {
        items.push_back(all[i]);
    }
    return Json{{"result", std::move(items)},
                {"page", Json{{"size", size}, {"total", all.size()}, {"current", current}}}};
}

// The demo account's own task page in its follow-up group: a daily check-in (type 7) and one
// task of each other shown status (running, due soon, done, overdue, waiting for review).
void seedDemoTasks(JsonRecordStore& tasks, qint64 demo) {
    if (!tasks.all().isEmpty()) return;
    struct Seed {
        const char* text;
        qint64 status, type, deadlineDays, finishTimer;
    };
    static const Seed kSeeds[] = {{"每日睡眠打卡", 1, 7, 0, 3},
                                  {"广泛性焦虑量表 GAD-7", 2, 1, 3, 0},
                                  {"抑郁自评量表 PHQ-9", 3, 1, 7, 1},
                                  {"随访说明", 4, 1, -2, 0},
                                  {"呼吸放松训练", 6, 1, 14, 0}};
    constexpr qint64 kDayMs = 86'400'000;
    const qint64 now = nowMs();
    qint64 age = 5;
    for (const Seed& seed : kSeeds) {
        tasks.insert(
            Json{{"ownerId", demo},
                 {"userId", demo},
                 {"groupId", kDemoTaskGroup},
                 {"text", seed.text},
                 {"type", seed.type},
                 {"contentType", 5},
                 {"status", seed.status},
                 {"createTime", now - age-- * kDayMs},
                 {"deadlineTime", seed.deadlineDays == 0 ? 0 : now + seed.deadlineDays * kDayMs},
                 {"finishTimer", seed.finishTimer},
                 {"tableName", "user_task"},
                 {"productLine", 1}});
    }
}

}  // namespace

void registerUserTaskEndpoints(DevServer& server) {
    auto tasks = std::make_shared<JsonRecordStore>(server.database(), QStringLiteral("user_task"));
    seedDemoTasks(*tasks, server.database().demoAccountId());
    server.addEndpoint("/user/addUserTask", [tasks](const DevRequest& r) {
        if (r.method != "POST") throw EnvelopeError(405, QStringLiteral("请求方法不支持"));
        bodyInt(r, "userId");
        bodyString(r, "text");
        Json task = r.body;
        task.erase("id");
        task["ownerId"] = *r.accountId;
        task["createTime"] = nowMs();
        task["status"] = 0;
        task["tableName"] = "user_task";
        task["productLine"] = bodyIntOr(r.body, "product", 0);
        Json stored = tasks->insert(std::move(task));
        stored.erase("ownerId");
        return ok(stored);
    });

    // "/{taskId}/{status}": the number of tasks changed (0 for an unknown or foreign one).
    server.addEndpoint("/user/changeUserTaskStatus/{path}", [tasks](const DevRequest& r) {
        if (r.method != "PUT") throw EnvelopeError(405, QStringLiteral("请求方法不支持"));
        bool idOk = false;
        bool statusOk = false;
        const qint64 id = r.pathSegments.value(0).toLongLong(&idOk);
        const qint64 status = r.pathSegments.value(1).toLongLong(&statusOk);
        if (r.pathSegments.size() != 2 || !idOk || !statusOk) {
            throw EnvelopeError(400, QStringLiteral("参数错误: 路径"));
        }
        std::optional<Json> task = tasks->find(id);
        if (!task || (*task)["ownerId"] != *r.accountId) return ok(0);
        (*task)["status"] = status;
        tasks->update(*task);
        return ok(1);
    });

    // "/{userId}/{from}/{to}": every task of that user in status `from` moves to `to`.
    server.addEndpoint("/user/changeUserTaskStatusAll/{path}", [tasks](const DevRequest& r) {
        if (r.method != "PUT") throw EnvelopeError(405, QStringLiteral("请求方法不支持"));
        QList<qint64> values;
        for (const QString& segment : r.pathSegments) {
            bool isNumber = false;
            values.append(segment.toLongLong(&isNumber));
            if (!isNumber) throw EnvelopeError(400, QStringLiteral("参数错误: 路径"));
        }
        if (values.size() != 3) throw EnvelopeError(400, QStringLiteral("参数错误: 路径"));
        qint64 changed = 0;
        for (Json task : tasks->all()) {
            if (task["ownerId"] != *r.accountId || task["userId"] != values[0] ||
                task["status"] != values[1]) {
                continue;
            }
            task["status"] = values[2];
            tasks->update(task);
            ++changed;
        }
        return ok(changed);
    });

    server.addEndpoint("/user/queryUserTaskPage", [tasks, &server](const DevRequest& r) {
        requireKnownUser(server, r, bodyInt(r, "userId"));
        const qint64 current = std::max<qint64>(1, bodyInt(r, "current"));
        const qint64 size = std::max<qint64>(1, bodyInt(r, "size"));
        return ok(taskPage(tasksOf(*tasks, r), current, size));
    });

    // Today's counters beside the page; a user without tasks answers the counter alone.
    server.addEndpoint("/user/queryUserTaskPageWithUndoneCnt",
                       [tasks, &server](const DevRequest& r) {
                           requireKnownUser(server, r, bodyInt(r, "userId"));
                           const QList<Json> all = tasksOf(*tasks, r);
                           qint64 unfinished = 0;
                           for (const Json& t : all) unfinished += t["status"] == 0;
                           if (all.isEmpty()) return ok(Json{{"unfinishedCnt", 0}});
                           Json data = taskPage(all, 1, bodyInt(r, "size"));
                           data["unfinishedCnt"] = unfinished;
                           data["todayTotalCnt"] = all.size();
                           data["todayFinishedCnt"] = all.size() - unfinished;
                           data["todayOverdueCnt"] = 0;
                           return ok(std::move(data));
                       });

    server.addEndpoint("/user/queryTaskStatusList", [tasks, &server](const DevRequest& r) {
        requireKnownUser(server, r, bodyInt(r, "userId"));
        bodyInt(r, "startTime");
        bodyInt(r, "endTime");
        Json type = r.body.value("type", Json());
        if (type.is_null()) type = 0;
        Json list = Json::array();
        for (const Json& t : tasksOf(*tasks, r)) {
            list.push_back(Json{{"id", t["id"]},
                                {"text", t.value("text", Json(""))},
                                {"createTime", t["createTime"]},
                                {"status", t["status"]},
                                {"latelyFinishTime", t.value("latelyFinishTime", Json(0))},
                                {"img", t.value("img", Json(""))},
                                {"description", t.value("description", Json(""))},
                                {"deadlineTime", t.value("deadlineTime", Json(-1))},
                                {"type", type}});
        }
        return ok(list);
    });
}

}  // namespace devserver
