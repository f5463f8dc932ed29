#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/data/network/http/base_api.h"
#include "models/export/export_metadata.h"
#include "models/export/export_requests.h"
#include "models/export/export_tables.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

namespace models {

// The export data endpoints: what can be exported and the data itself. Each operation reads the
// reply's "data" as a list of records; any failure goes through onError and is thrown again.
// The two hospital operations log the operation, the element count and the byte size of the
// reply's data first (never the data: it holds patients' records).
class ExportApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<QList<FormMetadata>> queryFormMetadataList(MetadataRequest request);
    QCoro::Task<QList<QuizMetadata>> queryQuizMetadataList(MetadataRequest request);
    QCoro::Task<QList<DataTypeMetadataVO>> queryDeviceHealthMetadata();
    QCoro::Task<QList<DataTypeMetadataVO>> queryOraPatientMetadata();
    QCoro::Task<QList<DevicesHealthExportVO>> queryMultiDeviceHealthTableRows(
        DevicesHealthExportRequest request);
    QCoro::Task<QList<OraPatientsExportVO>> queryOraPatientsTableRows(
        OraPatientsExportRequest request);
    QCoro::Task<QList<UserSummary>> queryUserFormList(UserDataRequest request);
    QCoro::Task<QList<UserQuiz>> queryUserQuizList(UserDataRequest request);
    QCoro::Task<QList<UserSummary>> queryGroupFormList(GroupDataRequest request);
    QCoro::Task<QList<UserQuiz>> queryGroupQuizList(GroupDataRequest request);

    // The list decoding of every operation: pure, any thread.
    template <class T>
    static QList<T> decodeList(const framework::Json& data) {
        return framework::json::toList<T>(data, "data", &T::fromJson);
    }
};

}  // namespace models
