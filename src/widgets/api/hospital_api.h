#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "models/clinical/user_profile.h"
#include "models/hospital/torvanel/ora_dept.h"
#include "models/hospital/torvanel/ora_outpatient_record.h"
#include "models/hospital/torvanel/ora_patient_admission.h"
#include "models/hospital/torvanel/ora_patient_diagnosis.h"
#include "models/hospital/torvanel/ora_patient_discharge.h"
#include "models/hospital/torvanel/ora_patient_exam.h"
#include "models/hospital/torvanel/ora_patient_order.h"
#include "models/hospital/torvanel/ora_patient_process.h"
#include "models/hospital/torvanel/ora_patient_profile.h"
#include "models/hospital/torvanel/ora_patient_test.h"
#include "models/hospital/torvanel/ora_patient_visit.h"

namespace widgets {

// The hospital information system's records as the backend mirrors them. Stateless; calls run on
// the UI thread and may overlap. Every failure (HTTP, envelope, a `data` of the wrong shape, a
// record that fails its reader) goes through onError and is thrown again unchanged. Text path
// segments are percent-encoded, so an id such as "../x" stays one segment.
class HospitalApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The window queries: POST {patIdNo, patIndex, startTime, endTime}, an absent bound as null;
    // `data` must be an array.
    QCoro::Task<QList<models::OraPatientTest>> queryOraPatientTestsSimple(
        QString patIdNo, QString patIndex, std::optional<qint64> startTime = {},
        std::optional<qint64> endTime = {});
    QCoro::Task<QList<models::OraPatientExam>> queryOraPatientExamsSimple(
        QString patIdNo, QString patIndex, std::optional<qint64> startTime = {},
        std::optional<qint64> endTime = {});
    QCoro::Task<QList<models::OraPatientProcess>> queryOraPatientProcessesSimple(
        QString patIdNo, QString patIndex, std::optional<qint64> startTime = {},
        std::optional<qint64> endTime = {});
    QCoro::Task<QList<models::OraPatientDischarge>> queryOraPatientDischargesSimple(
        QString patIdNo, QString patIndex, std::optional<qint64> startTime = {},
        std::optional<qint64> endTime = {});
    QCoro::Task<QList<models::OraPatientAdmission>> queryOraPatientAdmissionsSimple(
        QString patIdNo, QString patIndex, std::optional<qint64> startTime = {},
        std::optional<qint64> endTime = {});
    QCoro::Task<QList<models::OraOutPatientRecord>> queryOraOutPatientRecordsSimple(
        QString patIdNo, QString patIndex, std::optional<qint64> startTime = {},
        std::optional<qint64> endTime = {});
    QCoro::Task<QList<models::OraPatientOrder>> queryOraPatientOrdersSimple(
        QString patIdNo, QString patIndex, std::optional<qint64> startTime = {},
        std::optional<qint64> endTime = {});
    QCoro::Task<QList<models::OraPatientDiagnosis>> queryOraPatientDiagnosesSimple(
        QString patIdNo, QString patIndex, std::optional<qint64> startTime = {},
        std::optional<qint64> endTime = {});
    QCoro::Task<QList<models::OraPatientVisit>> queryOraPatientVisitsSimple(
        QString patIdNo, QString patIndex, std::optional<qint64> startTime = {},
        std::optional<qint64> endTime = {});

    // Single records: GET the path, "/" and the argument.
    QCoro::Task<models::OraPatientProcess> queryOraPatientProcess(qint64 id);
    QCoro::Task<models::OraPatientDischarge> queryOraPatientDischarge(qint64 id);
    QCoro::Task<models::OraPatientAdmission> queryOraPatientAdmission(qint64 id);
    // `id` as the record carried it: an integer or a text; anything else throws JsonTypeError
    // before any request.
    QCoro::Task<models::OraOutPatientRecord> queryOutPatientRecord(framework::Json id);
    QCoro::Task<models::OraPatientProfile> queryOraPatientProfile(qint64 clinicalId);
    // The report text of a test; "" and "-1" answer "" at once without a request.
    QCoro::Task<QString> queryOraPatientTestDetail(QString testId);
    // Kind 1: in-patient wards, 2: out-patient departments; in the server's order.
    QCoro::Task<QList<models::OraDept>> queryDeptListByType(qint64 type);

    // POST {patIdNo, patIndex, visitNo: "", startTime, endTime}.
    QCoro::Task<models::OraPatientProfile> queryOraPatientProfileSimple(
        QString patIdNo, QString patIndex, std::optional<qint64> startTime = {},
        std::optional<qint64> endTime = {});
    // Creates the clinical user bound to the patient, or finds it.
    QCoro::Task<models::UserProfile> switchCreateUserProfile(QString patIdNo, QString patIndex);
    // `isInhosp` "是" or "否"; an empty keyword is left out of the body.
    QCoro::Task<framework::PageResult<models::OraPatientProfile>> queryOraPatientPage(
        qint64 current, qint64 size, QString deptCode, QString isInhosp, QString keyword);
    // Without a start: from local midnight of the same day a year earlier to 23:59:59 of
    // tomorrow (a given end is then ignored); with a start but no end, up to now.
    QCoro::Task<framework::PageResult<models::OraPatientVisit>> queryOutPatientPage(
        qint64 current, qint64 size, QString deptCode, QString keyword,
        std::optional<qint64> startTime = {}, std::optional<qint64> endTime = {});

private:
    template <class T>
    QCoro::Task<QList<T>> window(QString url, QString patIdNo, QString patIndex,
                                 std::optional<qint64> startTime, std::optional<qint64> endTime);
    template <class T>
    QCoro::Task<T> record(QString url);
};

}  // namespace widgets
