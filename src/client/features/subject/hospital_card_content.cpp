#include "client/features/subject/hospital_card_content.h"

#include "framework/utils/date_utils.h"
#include "models/hospital/torvanel/ora_outpatient_record.h"
#include "models/hospital/torvanel/ora_patient_admission.h"
#include "models/hospital/torvanel/ora_patient_diagnosis.h"
#include "models/hospital/torvanel/ora_patient_discharge.h"
#include "models/hospital/torvanel/ora_patient_exam.h"
#include "models/hospital/torvanel/ora_patient_order.h"
#include "models/hospital/torvanel/ora_patient_process.h"
#include "models/hospital/torvanel/ora_patient_test.h"
#include "models/hospital/torvanel/ora_patient_visit.h"

namespace client {

namespace {

// The tag colours of the tabs, in tab order.
constexpr QRgb kVisitBlue = 0xFF2196F3;
constexpr QRgb kDiagnosisOrange = 0xFFFF9800;
constexpr QRgb kOrderCyan = 0xFF00BCD4;
constexpr QRgb kOutpatientBlueGrey = 0xFF607D8B;
constexpr QRgb kAdmissionGreen = 0xFF4CAF50;
constexpr QRgb kDischargeRed = 0xFFF44336;
constexpr QRgb kProcessPurple = 0xFF9C27B0;
constexpr QRgb kExamTeal = 0xFF009688;
constexpr QRgb kTestIndigo = 0xFF3F51B5;
// The finding of an examination: black at 54 %.
constexpr QRgb kFindingGrey = 0x8A000000;

HospitalCardContent cardOf(const QString& tag, QRgb colour, const QString& title,
                           const std::optional<QString>& time) {
    HospitalCardContent c;
    c.tag = tag;
    c.tagColor = QColor::fromRgba(colour);
    c.title = title;
    c.time = hospitalTime(time);
    return c;
}

HospitalCardContent markdownCard(const QString& tag, QRgb colour, const QString& title,
                                 const std::optional<QString>& time, const QString& text,
                                 bool detail) {
    HospitalCardContent c = cardOf(tag, colour, title, time);
    c.body = HospitalCardContent::Body::markdown;
    c.text = text;
    c.detail = detail;
    return c;
}

}  // namespace

QString hospitalTime(const std::optional<QString>& time) {
    if (!time || time->isEmpty()) return QStringLiteral("-");
    return framework::formatLocalDate(*time);
}

HospitalCardContent hospitalCard(const models::OraPatientVisit& visit) {
    const qint64 type = visit.visitType.value_or(0);
    const QString kind = type == 2   ? QStringLiteral("门诊")
                         : type == 1 ? QStringLiteral("住院")
                                     : QStringLiteral("其他");
    HospitalCardContent c = cardOf(
        QStringLiteral("就诊"), kVisitBlue,
        u'[' + kind + QStringLiteral("] ") + visit.visitDept.value_or(QString()), visit.inhospTime);
    c.body = HospitalCardContent::Body::note;
    c.text = visit.serialNo.value_or(QString());
    return c;
}

HospitalCardContent hospitalCard(const models::OraPatientDiagnosis& diagnosis) {
    const qint64 type = diagnosis.diagnosisType.value_or(0);
    const QString kind = type == 2   ? QStringLiteral("入院")
                         : type == 3 ? QStringLiteral("出院")
                                     : QStringLiteral("门(急)诊");
    HospitalCardContent c =
        cardOf(QStringLiteral("诊断"), kDiagnosisOrange,
               diagnosis.diagnosisName.value_or(QString()), diagnosis.diagnosisTime);
    c.titleColor = QColor::fromRgba(type == 2 ? kVisitBlue : kAdmissionGreen);
    c.body = HospitalCardContent::Body::note;
    c.text = u'[' + kind + QStringLiteral("] ") + diagnosis.diagnosisCode.value_or(QString());
    return c;
}

HospitalCardContent hospitalCard(const models::OraPatientOrder& order) {
    HospitalCardContent c = cardOf(
        QStringLiteral("医嘱"), kOrderCyan,
        u'[' + order.typeName() + QStringLiteral("] ") + order.orderContent.value_or(QString()),
        order.recordTime);
    c.titleColor = order.typeColor();
    return c;
}

HospitalCardContent hospitalCard(const models::OraOutPatientRecord& record) {
    return markdownCard(QStringLiteral("门诊"), kOutpatientBlueGrey, QStringLiteral("门诊记录"),
                        record.recordTime, record.formatText(), !record.hisPresent);
}

HospitalCardContent hospitalCard(const models::OraPatientAdmission& admission) {
    return markdownCard(QStringLiteral("住院"), kAdmissionGreen, QStringLiteral("住院记录"),
                        admission.recordTime, admission.formatText(), !admission.hisPresent);
}

HospitalCardContent hospitalCard(const models::OraPatientDischarge& discharge) {
    return markdownCard(QStringLiteral("出院"), kDischargeRed, QStringLiteral("出院记录"),
                        discharge.recordTime, discharge.formatText(), !discharge.inhospStatus);
}

HospitalCardContent hospitalCard(const models::OraPatientProcess& process) {
    return markdownCard(QStringLiteral("病程"), kProcessPurple, QStringLiteral("病程记录"),
                        process.recordTime, process.formatContent(),
                        !process.recordContent && !process.diaBasis);
}

HospitalCardContent hospitalCard(const models::OraPatientExam& exam) {
    HospitalCardContent c = cardOf(QStringLiteral("检查"), kExamTeal,
                                   exam.examName.value_or(QStringLiteral("无")), exam.examTime);
    c.body = HospitalCardContent::Body::exam;
    c.heading = exam.examReport.value_or(QStringLiteral("无"));
    c.text = exam.see.value_or(QString());
    c.textColor = QColor::fromRgba(kFindingGrey);
    if (exam.recordDoctor && !exam.recordDoctor->isEmpty()) c.doctor = exam.recordDoctor;
    return c;
}

HospitalCardContent hospitalCard(const models::OraPatientTest& test) {
    HospitalCardContent c = cardOf(QStringLiteral("检验"), kTestIndigo,
                                   test.testName.value_or(QString()), test.colTime);
    c.body = HospitalCardContent::Body::test;
    c.text = test.testDetail;
    c.doctor = test.recordDoctor;
    c.detail = test.testDetail.isEmpty();
    return c;
}

}  // namespace client
