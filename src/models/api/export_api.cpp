#include "models/api/export_api.h"

#include "framework/config/application.h"
#include "framework/data/network/endpoints.h"
#include "framework/stores/app_store.h"

namespace models {

using framework::Endpoints;
using framework::Json;

namespace {

// "<operation>: <n> rows, <bytes> bytes" of the reply's data, in the app log.
void logHospitalReply(const char* operation, const Json& reply) {
    auto& locator = framework::Application::getIt();
    if (!locator.isRegistered<framework::AppStore>()) return;
    const Json* data = reply.is_object() && reply.contains("data") ? &reply["data"] : nullptr;
    const qsizetype count = data && data->is_array() ? qsizetype(data->size()) : 0;
    const qsizetype bytes = data ? framework::json::dumpUtf8(*data).size() : 0;
    locator.get<framework::AppStore>()->appendLog(QStringLiteral("%1: %2 rows, %3 bytes")
                                                      .arg(QLatin1String(operation))
                                                      .arg(count)
                                                      .arg(bytes));
}

template <class T>
QList<T> exportList(const Json& data) {
    return ExportApi::decodeList<T>(data);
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
    return decodeData<QList<DevicesHealthExportVO>>(
        dioClient().post(Endpoints::queryMultiDeviceHealthTableRows(), request.toJson()),
        &exportList<DevicesHealthExportVO>);
}

QCoro::Task<QList<OraPatientsExportVO>> ExportApi::queryOraPatientsTableRows(
    OraPatientsExportRequest request) {
    try {
        const Json reply =
            co_await dioClient().post(Endpoints::queryOraPatientsTableRows(), request.toJson());
        logHospitalReply("queryOraPatientsTableRows", reply);
        co_return decodeList<OraPatientsExportVO>(dataOf(reply));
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
