#include "devserver/endpoints/distribute_endpoints.h"

#include "devserver/dev_server.h"
#include "devserver/endpoints/request_body.h"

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
    server.addEndpoint("/workbench/distributeSubjectTask", [](const DevRequest& r) {
        requireInts(r, {"subjectId", "groupId", "jsonId", "flowType", "parentId", "nodeId",
                        "taskExecuteType", "aliveTime", "pushWithMsg"});
        if (bodyString(r, "phase").isEmpty()) throw EnvelopeError(400, "参数错误: phase");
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
