#include "devserver/endpoints/user_task_endpoints.h"

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"

namespace devserver {

void registerUserTaskEndpoints(DevServer& server) {
    auto tasks = std::make_shared<JsonRecordStore>(server.database(), QStringLiteral("user_task"));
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
}

}  // namespace devserver
