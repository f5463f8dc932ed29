#include "models/api/export_api.h"

#include "framework/config/application.h"
#include "framework/core/json/json_dom_document.h"
#include "framework/core/json/json_fields_dom.h"
#include "framework/data/network/endpoints.h"
#include "framework/stores/app_store.h"

namespace models {

using framework::Endpoints;
using framework::Json;

namespace {

// "<operation>: <n> rows, <bytes> bytes" of the reply's data, in the app log.
void appendHospitalLog(const char* operation, qsizetype count, qsizetype bytes) {
    auto& locator = framework::Application::getIt();
    if (!locator.isRegistered<framework::AppStore>()) return;
    locator.get<framework::AppStore>()->appendLog(QStringLiteral("%1: %2 rows, %3 bytes")
                                                      .arg(QLatin1String(operation))
                                                      .arg(count)
                                                      .arg(bytes));
}

void logHospitalReply(const char* operation, const Json& reply) {
    const Json* data = reply.is_object() && reply.contains("data") ? &reply["data"] : nullptr;
    const qsizetype count = data && data->is_array() ? qsizetype(data->size()) : 0;
    appendHospitalLog(operation, count, data ? framework::json::dumpUtf8(*data).size() : 0);
}

// The same line of a reply read as a document; its bytes are the reply's, since writing the data
// out again only to measure it would cost what the document saves.
void logHospitalDocument(const char* operation, const framework::HttpResponse& reply) {
    framework::json::DomValue data;
    const bool found =
        reply.document && reply.document->root().is_object() &&
        framework::json::fields_detail::domMember(reply.document->root(), "data", data);
    const qsizetype count = found && data.is_array() ? qsizetype(data.get_array().size()) : 0;
    appendHospitalLog(operation, count, found ? reply.document->textBytes() : 0);
}

template <class T>
QList<T> exportList(const Json& data) {
    return ExportApi::decodeList<T>(data);
}

// decodeList of the wide tables, read from simdjson's tree by the same rules.
template <class T>
QList<T> exportDomList(const framework::json::DomValue& data) {
    QList<T> list;
    framework::json::fields_detail::readDom(data, "data", list);
    return list;
}

}  // namespace

QCoro::Task<QList<FormMetadata>> ExportApi::queryFormMetadataList(MetadataRequest request) {
    return decodeData<QList<FormMetadata>>(
        dioClient().post(Endpoints::queryFormMetadataList(), request.toJson()),
        &exportList<FormMetadata>);
}

QCoro::Task<QList<QuizMetadata>> ExportApi::queryQuizMetadataList(MetadataRequest request) {
    return decodeData<QList<QuizMetadata>>(
        dioClient().post(Endpoints::queryQuizMetadataList(), request.toJson()),
        &exportList<QuizMetadata>);
}

QCoro::Task<QList<DataTypeMetadataVO>> ExportApi::queryDeviceHealthMetadata() {
    return decodeData<QList<DataTypeMetadataVO>>(
        dioClient().post(Endpoints::queryDeviceHealthMetadata()), &exportList<DataTypeMetadataVO>);
}

QCoro::Task<QList<DataTypeMetadataVO>> ExportApi::queryOraPatientMetadata() {
    try {
        const Json reply = co_await dioClient().post(Endpoints::queryOraPatientMetadata());
        logHospitalReply("queryOraPatientMetadata", reply);
        co_return decodeList<DataTypeMetadataVO>(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<DevicesHealthExportVO>> ExportApi::queryMultiDeviceHealthTableRows(
    DevicesHealthExportRequest request) {
    return decodeDocumentData<QList<DevicesHealthExportVO>>(
        dioClient().postDocument(Endpoints::queryMultiDeviceHealthTableRows(), request.toJson()),
        &exportDomList<DevicesHealthExportVO>);
}

QCoro::Task<QList<OraPatientsExportVO>> ExportApi::queryOraPatientsTableRows(
    OraPatientsExportRequest request) {
    try {
        const framework::HttpResponse reply = co_await dioClient().postDocument(
            Endpoints::queryOraPatientsTableRows(), request.toJson());
        logHospitalDocument("queryOraPatientsTableRows", reply);
        co_return exportDomList<OraPatientsExportVO>(documentDataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<UserSummary>> ExportApi::queryUserFormList(UserDataRequest request) {
    return decodeData<QList<UserSummary>>(
        dioClient().post(Endpoints::queryUserFormList(), request.toJson()),
        &exportList<UserSummary>);
}

QCoro::Task<QList<UserQuiz>> ExportApi::queryUserQuizList(UserDataRequest request) {
    return decodeData<QList<UserQuiz>>(
        dioClient().post(Endpoints::queryUserQuizList(), request.toJson()), &exportList<UserQuiz>);
}

QCoro::Task<QList<UserSummary>> ExportApi::queryGroupFormList(GroupDataRequest request) {
    return decodeData<QList<UserSummary>>(
        dioClient().post(Endpoints::queryGroupFormList(), request.toJson()),
        &exportList<UserSummary>);
}

QCoro::Task<QList<UserQuiz>> ExportApi::queryGroupQuizList(GroupDataRequest request) {
    return decodeData<QList<UserQuiz>>(
        dioClient().post(Endpoints::queryGroupQuizList(), request.toJson()), &exportList<UserQuiz>);
}

}  // namespace models
