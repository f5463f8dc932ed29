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
}

}  // namespace devserver
