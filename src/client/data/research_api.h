#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "client/data/models/clinical_requests.h"
#include "client/data/models/id_request.h"
#include "client/data/models/inquiry_records.h"
#include "client/data/models/scoring_records.h"
#include "client/data/models/task_schedule_log.h"
#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "framework/models/user/user_task.h"
#include "framework/platform/cancel_token.h"
#include "models/hospital/ads_patient_detail.h"
#include "models/hospital/ads_patient_info.h"
#include "models/hospital/ods_patient_admission.h"
#include "models/report/user_report.h"
#include "models/research/user_subject.h"
#include "models/user/user_quiz.h"
#include "models/user/user_quiz_detail.h"
#include "models/user/user_summary.h"
#include "research/models/research_statistic.h"
#include "research/models/task_schedule.h"

namespace client {

// The backend client of the research workbench: subjects' results and tasks, the push plans,
// the subject hand-over, the dashboard figures and the clinical review's admissions, patients,
// record inquiries and scorings. Every operation reports a failure (request, envelope or
// decoding) through onError and throws the same error again; replies decode strictly. Page
// numbers start at 1, times are epoch milliseconds. UI thread.
class ResearchApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // Subjects' reports, summaries, questionnaire results and tasks.
    QCoro::Task<framework::PageResult<models::UserReport>> querySubjectReportPage(qint64 current,
                                                                                  qint64 groupId);
    QCoro::Task<framework::PageResult<models::UserSummarySimple>> querySubjectSummaryPage(
        qint64 current, qint64 size, qint64 groupId = -1, QList<qint64> groupIds = {},
        framework::CancelToken cancel = {});
    QCoro::Task<framework::PageResult<models::UserQuizSimple>> querySubjectQuizPage(
        qint64 current, qint64 size, qint64 groupId = -1, QList<qint64> groupIds = {},
        framework::CancelToken cancel = {});
    QCoro::Task<QList<models::UserSummary>> queryUserSummaryDetailList(qint64 userId,
                                                                       qint64 startTime,
                                                                       qint64 endTime,
                                                                       qint64 groupId);
    // One record, not a list.
    QCoro::Task<models::UserQuizDetail> queryUserQuizDetailList(qint64 userId, qint64 startTime,
                                                                qint64 endTime, qint64 groupId);
    QCoro::Task<framework::PageResult<framework::UserTask>> queryTaskPageByGroup(qint64 current,
                                                                                 qint64 groupId,
                                                                                 qint64 startTime,
                                                                                 qint64 endTime);
    QCoro::Task<qint64> refreshSubjectActivity(qint64 subjectId);
    // `subjectId` is the enrolment record's id.
    QCoro::Task<models::UserSubject> updateAssistantId(qint64 subjectId, qint64 newAssistantId);
    QCoro::Task<models::UserSubject> updateResearchId(qint64 subjectId, qint64 newResearchId);
    // The figures of the current edition (Config::languageType, read at each call).
    QCoro::Task<research::ResearchStatistic> researchStatistic(framework::CancelToken cancel = {});

    // Push plans. `navType` is the kind of navigation whose plans are listed; `parentId` picks
    // the per-subject plans derived from one group plan (-1: the group's own plans).
    QCoro::Task<framework::PageResult<research::TaskSchedule>> queryTaskSchedulePage(
        qint64 current, qint64 groupId, qint64 navType, qint64 parentId = -1);
    // None when the server answers a null "data" past the HTTP layer (which refuses a null
    // "data" itself).
    QCoro::Task<std::optional<research::TaskScheduleQueryRes>> queryTaskSchedule(qint64 groupId,
                                                                                 qint64 jsonId,
                                                                                 qint64 nodeId);
    QCoro::Task<std::optional<research::TaskSchedule>> getTaskSchedule(qint64 planId);
    // `body` is the plan's JSON text, sent unchanged; true once the request succeeded.
    QCoro::Task<bool> taskScheduleCreate(QString body);
    QCoro::Task<bool> taskScheduleUpdate(QString body);
    // Status 1 starts a plan, 0 resets it for editing.
    QCoro::Task<bool> taskScheduleStatusChange(qint64 planId, qint64 status);
    QCoro::Task<QList<TaskScheduleLog>> runTaskScheduleTest(qint64 planId);

    // Clinical records, admissions and patients.
    QCoro::Task<framework::PageResult<models::OdsPatientAdmission>> queryAdmissionPage(
        qint64 current, bool scoringTask = false, bool dialogTask = false,
        bool excludeReceived = true, QString keyword = {}, QString keyId = {});
    QCoro::Task<QList<models::OdsPatientAdmission>> randomAdmissionPage(QString keyword);
    QCoro::Task<QueryAdmissionRecord> queryAdmissionRecord(QString admissionId);
    QCoro::Task<framework::PageResult<models::AdsPatientInfo>> queryPatientPage(
        AdsPatientPageQuery query);
    // `empi` is the admission's patient master index; `admissionId` may be -1.
    QCoro::Task<models::AdsPatientDetail> patientDetail(QString empi, qint64 admissionId);
    QCoro::Task<models::AdsPatientInfo> patientRating(QString empi, qint64 stars);
    QCoro::Task<qint64> updatePatientCode(qint64 patientId, QString code);
    QCoro::Task<qint64> recordInquirySave(DwdRecordInquiryRequest request);
    QCoro::Task<framework::PageResult<DwdRecordInquiry>> recordInquiryPage(
        DwdRecordInquiryQuery query);
    // The same path as recordInquiryPage with only the page.
    QCoro::Task<framework::PageResult<DwdRecordInquiry>> recordDialogPage(qint64 current);
    QCoro::Task<qint64> recordInquiryUpdate(DwdRecordInquiryUpdateRequest request);
    QCoro::Task<qint64> recordInquiryDelete(IdRequest request);
    QCoro::Task<DwdScoringManual> recordScoring(DwdManualUpdateRequest request);
    QCoro::Task<QList<DwdScoringManual>> recordScoringList(DwdScoringListRequest request);
    QCoro::Task<QList<DwdScoringManualSimple>> recordScoringListSimple(
        DwdScoringListRequest request);
    QCoro::Task<QList<DwdScoringAutomatic>> autoScoringList(DwdScoringListRequest request);
    QCoro::Task<qint64> scoringManualDelete(IdRequest request);
};

}  // namespace client
