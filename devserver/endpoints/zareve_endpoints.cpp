#include "devserver/endpoints/zareve_endpoints.h"

#include <QDateTime>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"

namespace devserver {

namespace {

struct ZareveStores {
    explicit ZareveStores(DevDatabase& db)
        : resources(db, QStringLiteral("zareve_resource")),
          receipts(db, QStringLiteral("zareve_receipt")) {}
    JsonRecordStore resources, receipts;
};

std::optional<Json> receiptFor(const ZareveStores& stores, const QString& libraryId,
                               const QString& clientRequestId) {
    const QList<Json> found = matching(
        stores.receipts.all(), Json{{"libraryId", libraryId}, {"clientRequestId", clientRequestId}},
        {"libraryId", "clientRequestId"});
    if (found.isEmpty()) return std::nullopt;
    Json receipt = found.first();
    receipt.erase("id");
    return receipt;
}

// The command's resource as the server keeps it: its version, the payload under
// "payloadJson" and the lifecycle under "status".
Json storedDraft(const Json& resource, const QString& libraryId, qint64 version) {
    Json record = resource;
    record.erase("payload");
    record.erase("resourceVersion");
    record.erase("lifecycleStatus");
    record["libraryId"] = libraryId;
    record["payloadJson"] = resource.value("payload", Json::object());
    record["currentVersion"] = version;
    record["status"] = "draft";
    record["updatedAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    return record;
}

}  // namespace

void registerZareveEndpoints(DevServer& server) {
    auto stores = std::make_shared<ZareveStores>(server.database());

    server.addEndpoint(
        QStringLiteral("/workbench/syncZareveResourceDraft"), [stores](const DevRequest& r) {
            const QString clientRequestId = bodyString(r, "clientRequestId");
            const QString libraryId = bodyString(r, "libraryId");
            bodyString(r, "operation");
            const Json& resource = bodyValue(r, "resource");
            if (!resource.is_object() || !resource.value("resourceId", Json()).is_string()) {
                throw EnvelopeError(400, QStringLiteral("参数错误: resource"));
            }
            if (auto again = receiptFor(*stores, libraryId, clientRequestId)) {
                return ok(*again);
            }
            const QList<Json> existing =
                matching(stores->resources.all(),
                         Json{{"libraryId", libraryId}, {"resourceId", resource["resourceId"]}},
                         {"libraryId", "resourceId"});
            const qint64 current =
                existing.isEmpty() ? 0 : bodyIntOr(existing.first(), "currentVersion", 0);
            const Json expected = r.body.value("expectedVersion", Json());
            if (expected.is_number_integer() && expected.get<qint64>() != current) {
                throw EnvelopeError(409, QStringLiteral("版本冲突"));
            }
            Json record = storedDraft(resource, libraryId, current + 1);
            if (existing.isEmpty()) {
                stores->resources.insert(record);
            } else {
                record["id"] = existing.first()["id"];
                stores->resources.update(record);
            }
            Json receipt{{"clientRequestId", clientRequestId},
                         {"libraryId", libraryId},
                         {"status", "accepted"},
                         {"resourceId", resource["resourceId"]},
                         {"resourceVersion", current + 1}};
            stores->receipts.insert(receipt);
            return ok(receipt);
        });
    server.addEndpoint(
        QStringLiteral("/workbench/queryZareveResources"), [stores](const DevRequest& r) {
            const QString libraryId = bodyString(r, "libraryId");
            Json records = Json::array();
            for (Json record :
                 matching(stores->resources.all(), Json{{"libraryId", libraryId}}, {"libraryId"})) {
                record.erase("id");
                records.push_back(record);
            }
            const qint64 total = qint64(records.size());
            return ok(Json{{"records", records}, {"total", total}});
        });
    server.addEndpoint(QStringLiteral("/workbench/queryZareveResourceSyncReceipt/{id}"),
                       [stores](const DevRequest& r) {
                           const std::optional<Json> receipt =
                               receiptFor(*stores, bodyString(r, "libraryId"), r.pathId);
                           if (!receipt) throw EnvelopeError(406, QStringLiteral("回执不存在"));
                           return ok(*receipt);
                       });
}

}  // namespace devserver
