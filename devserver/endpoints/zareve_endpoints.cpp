#include "devserver/endpoints/zareve_endpoints.h"

#include <QDateTime>
#include <algorithm>
#include <array>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"
#include "velmora/core/utils/compact_json.h"

namespace devserver {

namespace {

struct ZareveStores {
    explicit ZareveStores(DevDatabase& db)
        : resources(db, QStringLiteral("zareve_resource")),
          receipts(db, QStringLiteral("zareve_receipt")),
          owners(db, QStringLiteral("zareve_library_owner")) {}
    JsonRecordStore resources, receipts, owners;
};

constexpr std::array<const char*, 5> kIdentityKeys = {"patientId", "clinicalId", "workspacePath",
                                                      "runId", "sessionId"};
constexpr std::array<const char*, 6> kReviewKeys = {"tenantId",        "merchant", "reviewStatus",
                                                    "lifecycleStatus", "approved", "published"};

bool holdsIdentityKey(const Json& value) {
    if (value.is_array()) return std::any_of(value.begin(), value.end(), holdsIdentityKey);
    if (!value.is_object()) return false;
    for (const auto& [key, member] : value.items()) {
        if (std::find(kIdentityKeys.begin(), kIdentityKeys.end(), key) != kIdentityKeys.end() ||
            holdsIdentityKey(member)) {
            return true;
        }
    }
    return false;
}

// Identity and path keys are refused at any depth; review and lifecycle keys only where the
// server itself keeps them, since nested ones can be domain data.
void refuseProtectedKeys(const Json& body, const Json& resource) {
    bool refused = holdsIdentityKey(body);
    for (const Json* level : {&body, &resource}) {
        for (const char* key : kReviewKeys) refused = refused || level->contains(key);
    }
    if (refused) {
        throw EnvelopeError(400, QStringLiteral("参数错误: 受保护字段"),
                            QStringLiteral("zareve_sync_protected_field"));
    }
}

// The first account that syncs to a library owns it; every other account is refused it, also
// when it only reads.
void requireLibraryAccess(ZareveStores& stores, const DevRequest& r, const QString& libraryId,
                          bool claim) {
    const qint64 account = r.accountId.value_or(0);
    const QList<Json> owner =
        matching(stores.owners.all(), Json{{"libraryId", libraryId}}, {"libraryId"});
    if (owner.isEmpty()) {
        if (claim) stores.owners.insert(Json{{"libraryId", libraryId}, {"accountId", account}});
        return;
    }
    if (bodyIntOr(owner.first(), "accountId", 0) != account) {
        throw EnvelopeError(403, QStringLiteral("无权访问该知识库"),
                            QStringLiteral("zareve_library_forbidden"));
    }
}

Json withoutRowId(Json record) {
    record.erase("id");
    return record;
}

std::optional<Json> receiptFor(const ZareveStores& stores, const QString& libraryId,
                               const QString& clientRequestId) {
    const QList<Json> found = matching(
        stores.receipts.all(), Json{{"libraryId", libraryId}, {"clientRequestId", clientRequestId}},
        {"libraryId", "clientRequestId"});
    if (found.isEmpty()) return std::nullopt;
    return withoutRowId(found.first());
}

// The digest the client signs: SHA-256 of the canonical JSON of the command's own fields.
QString requestDigest(const Json& body) {
    Json signedPart = Json::object();
    for (const char* key : {"clientRequestId", "libraryId", "operation", "expectedVersion"}) {
        if (auto it = body.find(key); it != body.end()) signedPart[key] = *it;
    }
    signedPart["resource"] = body.value("resource", Json());
    return QStringLiteral("sha256:") +
           velmora::compactJsonSha256(signedPart, velmora::JsonKeyOrder::SortedUtf16);
}

// The command's resource as the server keeps it: its version, the payload under
// "payloadJson" and the lifecycle under "status".
Json storedDraft(const Json& resource, const QString& libraryId, qint64 version) {
    Json record = resource;
    record.erase("payload");
    record.erase("resourceVersion");
    // The client sends aliases and tags as objects; the server lists their values.
    for (const char* key : {"aliases", "tags"}) {
        if (auto it = record.find(key); it != record.end() && it->is_object()) {
            Json values = Json::array();
            for (const auto& [name, value] : it->items()) values.push_back(value);
            *it = std::move(values);
        }
    }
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
            const QString operation = bodyString(r, "operation");
            const Json& resource = bodyValue(r, "resource");
            if (!resource.is_object() || !resource.value("resourceId", Json()).is_string()) {
                throw EnvelopeError(400, QStringLiteral("参数错误: resource"));
            }
            if (operation != u"create" && operation != u"update") {
                throw EnvelopeError(400, QStringLiteral("参数错误: operation"));
            }
            refuseProtectedKeys(r.body, resource);
            requireLibraryAccess(*stores, r, libraryId, true);
            const Json expected = r.body.value("expectedVersion", Json());
            const QString digest = requestDigest(r.body);
            Json receipt{{"clientRequestId", clientRequestId},
                         {"libraryId", libraryId},
                         {"requestDigest", digest},
                         {"resourceId", resource["resourceId"]}};
            if (auto again = receiptFor(*stores, libraryId, clientRequestId)) {
                if (again->value("requestDigest", Json()) == Json(digest)) return ok(*again);
                // A reused request id with another body is refused, and not stored.
                receipt["status"] = "failed";
                receipt["errorCode"] = "zareve_sync_request_id_reused";
                return ok(receipt);
            }
            const QList<Json> existing =
                matching(stores->resources.all(),
                         Json{{"libraryId", libraryId}, {"resourceId", resource["resourceId"]}},
                         {"libraryId", "resourceId"});
            const qint64 current =
                existing.isEmpty() ? 0 : bodyIntOr(existing.first(), "currentVersion", 0);
            const bool conflict = operation == u"create"
                                      ? !existing.isEmpty()
                                      : existing.isEmpty() || !expected.is_number_integer() ||
                                            expected.get<qint64>() != current;
            if (conflict) {
                receipt["status"] = "conflict";
                receipt["resourceVersion"] = existing.isEmpty() ? Json(nullptr) : Json(current);
                if (!existing.isEmpty()) receipt["remoteResource"] = withoutRowId(existing.first());
            } else {
                Json record = storedDraft(resource, libraryId, current + 1);
                if (existing.isEmpty()) {
                    stores->resources.insert(record);
                } else {
                    record["id"] = existing.first()["id"];
                    stores->resources.update(record);
                }
                receipt["status"] = "succeeded";
                receipt["resourceVersion"] = current + 1;
            }
            stores->receipts.insert(receipt);
            return ok(receipt);
        });
    server.addEndpoint(
        QStringLiteral("/workbench/queryZareveResources"), [stores](const DevRequest& r) {
            const QString libraryId = bodyString(r, "libraryId");
            requireLibraryAccess(*stores, r, libraryId, false);
            const QList<Json> all =
                matching(stores->resources.all(), Json{{"libraryId", libraryId}}, {"libraryId"});
            const qint64 size = std::max<qint64>(1, bodyIntOr(r.body, "size", 100));
            const qint64 skipped = std::max<qint64>(1, bodyIntOr(r.body, "current", 1)) - 1;
            // A page past the end is empty; the product could overflow for a huge page number.
            const qint64 first = skipped > all.size() / size ? all.size() : skipped * size;
            Json records = Json::array();
            for (qint64 i = first; i < std::min<qint64>(all.size(), first + size); ++i) {
                records.push_back(withoutRowId(all[i]));
            }
            return ok(Json{{"records", records}, {"total", qint64(all.size())}});
        });
    server.addEndpoint(QStringLiteral("/workbench/queryZareveResourceSyncReceipt/{id}"),
                       [stores](const DevRequest& r) {
                           const QString libraryId = bodyString(r, "libraryId");
                           requireLibraryAccess(*stores, r, libraryId, false);
                           const std::optional<Json> receipt =
                               receiptFor(*stores, libraryId, r.pathId);
                           if (!receipt)
                               throw EnvelopeError(404, QStringLiteral("回执不存在"),
                                                   QStringLiteral("zareve_sync_receipt_not_found"));
                           return ok(*receipt);
                       });
}

}  // namespace devserver
