#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "client/data/export/export_fetch_records.h"
#include "models/export/export_metadata.h"
#include "models/export/export_requests.h"
#include "models/export/export_result.h"
#include "models/hospital/torvanel/ora_patient_profile.h"

namespace models {
class ExportApi;
class MirrorApi;
}  // namespace models

namespace client {

// Turns an export selection into requests and combines the answers into the records the wide
// tables read. Holds no state between calls, so a preview and an export may run at once.
// Every public operation but fetchBatchPatientProfiles fails with an ExportFetchError whose
// message is its fixed prefix and the cause. UI thread.
class ExportApiService {
public:
    // Profile requests in flight at once; their answers are still applied in pair order.
    static constexpr int kProfilesInFlight = 4;

    // `profilesInFlight` (at least 1) bounds the profile requests sent at once.
    ExportApiService(std::shared_ptr<models::ExportApi> exportApi,
                     std::shared_ptr<models::MirrorApi> mirrorApi,
                     int profilesInFlight = kProfilesInFlight);

    // No ids: an empty list without a request.
    QCoro::Task<QList<models::FormMetadata>> fetchFormMetadata(QList<qint64> ids);
    QCoro::Task<QList<models::QuizMetadata>> fetchQuizMetadata(QList<qint64> ids);
    QCoro::Task<QList<models::DataTypeMetadataVO>> fetchDeviceHealthMetadata();
    QCoro::Task<QList<models::DataTypeMetadataVO>> fetchPatientMetadata();
    // No user ids (pairs): an empty list without a request.
    QCoro::Task<QList<DeviceHealthExportData>> fetchBatchDeviceHealthData(QList<qint64> dataTypes,
                                                                          qint64 startTime,
                                                                          qint64 endTime,
                                                                          QList<qint64> userIds);
    QCoro::Task<QList<PatientExportData>> fetchBatchPatientData(
        QList<qint64> dataTypes, qint64 startTime, qint64 endTime,
        QList<models::PatientIndexNoPair> pairs);
    // One request per pair with a key, profilesInFlight at a time; each profile is stored under
    // its pair's non-empty patIdNo and patIndex, later pairs replacing earlier entries. A failed
    // pair is logged (without its keys) and counted; never fails.
    QCoro::Task<PatientProfiles> fetchBatchPatientProfiles(QList<models::PatientIndexNoPair> pairs);
    // One subject: its results and summaries, fetched together; either failing fails it, so a
    // lost answer never reads as a subject without data.
    QCoro::Task<models::MultiSourceData> fetchMultiSourceData(qint64 subjectId, qint64 userId,
                                                              QList<qint64> quizIds,
                                                              QList<qint64> formIds,
                                                              qint64 startTime, qint64 endTime);
    // A selection in two group requests, one entry per walked id (subject ids when any record
    // carries one, else the user ids as given).
    QCoro::Task<QList<models::MultiSourceData>> fetchBatchMultiSourceData(
        QList<qint64> subjectIds, QList<qint64> userIds, QList<qint64> quizIds,
        QList<qint64> formIds, qint64 startTime, qint64 endTime);

    // The first result's twinName, else the first summary's, else "被试" and the id.
    static QString extractNickname(const QList<models::UserQuiz>& results,
                                   const QList<models::UserSummary>& summaries, qint64 id);
    // The first result's twinNum (present or not), else the first summary's; absent otherwise.
    static std::optional<QString> extractCode(const QList<models::UserQuiz>& results,
                                              const QList<models::UserSummary>& summaries);

private:
    QCoro::Task<QList<models::UserQuiz>> _fetchQuizData(qint64 userId, qint64 subjectId,
                                                        QList<qint64> ids, qint64 startTime,
                                                        qint64 endTime);
    QCoro::Task<QList<models::UserSummary>> _fetchSummaryData(qint64 userId, qint64 subjectId,
                                                              QList<qint64> ids, qint64 startTime,
                                                              qint64 endTime);
    QCoro::Task<QList<models::MultiSourceData>> _batchMultiSourceData(
        QList<qint64> subjectIds, QList<qint64> userIds, QList<qint64> quizIds,
        QList<qint64> formIds, qint64 startTime, qint64 endTime);

    std::shared_ptr<models::ExportApi> _exportApi;
    std::shared_ptr<models::MirrorApi> _mirrorApi;
    int _profilesInFlight;
};

}  // namespace client
