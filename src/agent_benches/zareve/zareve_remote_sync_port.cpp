#include "agent_benches/zareve/zareve_remote_sync_port.h"

#include <QSet>
#include <vector>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "models/api/zareve_admin_api.h"
#include "models/zareve/zareve_api_failure.h"

namespace agent_benches {

namespace {

const QString kReceiptNotFound = QStringLiteral("zareve_sync_receipt_not_found");

bool hasProtectedKey(const Json& object) {
    static const QSet<QString> keys = {
        "tenantId",      "merchant",  "reviewStatus", "lifecycleStatus", "approved", "published",
        "workspacePath", "patientId", "clinicalId",   "runId",           "sessionId"};
    if (!object.is_object()) return false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (keys.contains(QString::fromStdString(it.key()))) return true;
    }
    return false;
}

// Patient, run and path identity anywhere in the wire form; review words stay allowed below the
// top, where they can be domain data. Walked without recursion.
bool holdsIdentityKey(const Json& wire) {
    static const QSet<QString> keys = {"patientId", "clinicalId", "workspacePath", "runId",
                                       "sessionId"};
    std::vector<const Json*> open{&wire};
    while (!open.empty()) {
        const Json* value = open.back();
        open.pop_back();
        if (value->is_array()) {
            for (const Json& element : *value) open.push_back(&element);
        } else if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it) {
                if (keys.contains(QString::fromStdString(it.key()))) return true;
                open.push_back(&it.value());
            }
        }
    }
    return false;
}

// No answer arrived, so the command may or may not have landed. A connection the server dropped
// without a status or an envelope counts too: the network layer types it as unknown.
bool isUnanswered(const framework::DriskDioException& e) {
    switch (e.type()) {
        case framework::DioExceptionType::connectionTimeout:
        case framework::DioExceptionType::sendTimeout:
        case framework::DioExceptionType::receiveTimeout:
        case framework::DioExceptionType::connectionError:
            return true;
        case framework::DioExceptionType::unknown:
            return !e.statusCode() && !e.responseData();
        default:
            return false;
    }
}

// The refused envelope's "errorCode", or a message that is the code itself.
bool namesReceiptNotFound(const framework::DriskDioException& e) {
    if (e.message() == kReceiptNotFound) return true;
    const std::optional<Json>& envelope = e.responseData();
    if (!envelope || !envelope->is_object()) return false;
    const auto code = envelope->find("errorCode");
    return code != envelope->end() && code->is_string() &&
           code->get<std::string>() == kReceiptNotFound.toStdString();
}

}  // namespace

ResearchZareveRemoteSyncPort::ResearchZareveRemoteSyncPort(
    std::shared_ptr<models::ZareveAdminApi> api)
    : _api(std::move(api)) {}

QCoro::Task<ZareveAuthoringSyncReceipt> ResearchZareveRemoteSyncPort::execute(
    ZareveAuthoringSyncCommand command) {
    const Json wire = command.toWireJson();
    if (hasProtectedKey(wire) || hasProtectedKey(wire.value("resource", Json())) ||
        holdsIdentityKey(wire)) {
        throw ZareveFormatError(QStringLiteral("zareve_authoring.sync_protected_field"));
    }
    const std::shared_ptr<models::ZareveAdminApi> api = _api;
    std::optional<Json> data;
    try {
        QCoro::Task<Json> sending = api->syncZareveResourceDraft(wire);
        data = co_await std::move(sending);
    } catch (const framework::DriskDioException& e) {
        if (isUnanswered(e)) throw ZareveSyncTimeoutError("Zareve sync response unknown");
        throw;
    }
    co_return zareveSyncReceiptFromJson(*data, "zareve_authoring.sync_invalid_receipt");
}

QCoro::Task<std::optional<ZareveAuthoringSyncReceipt>> ResearchZareveRemoteSyncPort::queryReceipt(
    ZareveAuthoringSyncCommand command) {
    const std::shared_ptr<models::ZareveAdminApi> api = _api;
    std::optional<Json> data;
    try {
        QCoro::Task<Json> asking =
            api->queryZareveResourceSyncReceipt(command.libraryId(), command.clientRequestId());
        data = co_await std::move(asking);
    } catch (const models::ZareveApiFailure& e) {
        if (e.errorCode != kReceiptNotFound) throw;
    } catch (const framework::DriskDioException& e) {
        if (isUnanswered(e)) throw ZareveSyncTimeoutError("Zareve receipt response unknown");
        // The envelope check refuses the reply before the API reads its code.
        if (!namesReceiptNotFound(e)) throw;
    }
    if (!data) co_return std::nullopt;
    co_return zareveSyncReceiptFromJson(*data, "zareve_authoring.sync_invalid_receipt");
}

}  // namespace agent_benches
