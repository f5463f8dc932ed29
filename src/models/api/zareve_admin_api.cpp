#include "models/api/zareve_admin_api.h"

#include <QUrl>

#include "framework/core/json/format_error.h"
#include "framework/data/network/endpoints.h"
#include "models/zareve/zareve_response.h"

namespace models {

using framework::Json;

namespace {

Json dataObject(const Json& data) {
    if (!data.is_object()) {
        throw framework::FormatError(QStringLiteral("Zareve admin API data must be an object"));
    }
    return data;
}

// A copy in the client's shape: the server's "currentVersion", "payloadJson" and "status" stand
// in for absent "resourceVersion", "payload" and "lifecycleStatus".
Json adaptedZareveRecord(Json record) {
    const auto present = [&record](const char* key) {
        auto it = record.find(key);
        return it != record.end() && !it->is_null();
    };
    if (!present("resourceVersion")) {
        record["resourceVersion"] = present("currentVersion") ? record["currentVersion"] : Json(1);
    }
    if (!present("payload")) {
        record["payload"] = present("payloadJson") ? record["payloadJson"] : Json::object();
    }
    if (!present("lifecycleStatus")) {
        record["lifecycleStatus"] = present("status") ? record["status"] : Json("draft");
    }
    if (!present("reviewStatus")) record["reviewStatus"] = "unknown";
    if (!present("updatedAt")) record["updatedAt"] = "";
    return record;
}

// Encoded as a URI component, so "/" and blanks stay inside the one segment: what
// encodeURIComponent leaves alone stays, everything else is percent-encoded.
QString receiptSegment(const QString& clientRequestId) {
    static const QByteArray unreserved = QByteArrayLiteral("!~*'()");
    return QString::fromLatin1(QUrl::toPercentEncoding(clientRequestId, unreserved));
}

}  // namespace

QCoro::Task<Json> ZareveAdminApi::postForData(QString path, Json body) {
    const Json reply = co_await dioClient().post(path, std::move(body));
    if (!reply.is_object()) {
        throw framework::FormatError(QStringLiteral("Zareve admin API response must be an object"));
    }
    const Json& judged = decodeZareveResponse(reply);
    co_return judged.value("data", Json());
}

QCoro::Task<Json> ZareveAdminApi::syncZareveResourceDraft(Json body) {
    try {
        co_return dataObject(
            co_await postForData(framework::Endpoints::zareveSyncResourceDraft(), std::move(body)));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<ZareveResource>> ZareveAdminApi::queryZareveResources(Json body) {
    try {
        const Json data =
            co_await postForData(framework::Endpoints::zareveQueryResources(), std::move(body));
        const Json* records = nullptr;
        if (data.is_array()) {
            records = &data;
        } else if (data.is_object() && data.contains("records") && data["records"].is_array()) {
            records = &data["records"];
        }
        QList<ZareveResource> out;
        if (records) {
            for (const Json& record : *records) {
                if (record.is_object()) {
                    out.append(ZareveResource::fromJson(adaptedZareveRecord(record)));
                }
            }
        }
        co_return out;
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<Json> ZareveAdminApi::queryZareveResourceSyncReceipt(QString libraryId,
                                                                 QString clientRequestId) {
    try {
        Json body = Json::object();
        body["libraryId"] = libraryId;
        const QString path = framework::Endpoints::zareveQueryResourceSyncReceipt() + u'/' +
                             receiptSegment(clientRequestId);
        co_return dataObject(co_await postForData(path, std::move(body)));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

}  // namespace models
