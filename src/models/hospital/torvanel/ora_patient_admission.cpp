#include "models/hospital/torvanel/ora_patient_admission.h"

#include "framework/core/json/json_fields.h"
#include "models/hospital/record_section_text.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOraPatientAdmissionFields = json::fields<OraPatientAdmission>(
    "OraPatientAdmission", json::required("id", &OraPatientAdmission::id),
    json::field("patIdNo", &OraPatientAdmission::patIdNo),
    json::field("inhospNo", &OraPatientAdmission::inhospNo),
    json::field("patientNo", &OraPatientAdmission::patientNo),
    json::field("diagnosis", &OraPatientAdmission::diagnosis),
    json::field("chiefComplaint", &OraPatientAdmission::chiefComplaint),
    json::field("hisPresent", &OraPatientAdmission::hisPresent),
    json::field("hisPast", &OraPatientAdmission::hisPast),
    json::field("hisPersonal", &OraPatientAdmission::hisPersonal),
    json::field("hisMarital", &OraPatientAdmission::hisMarital),
    json::field("hisMenstrual", &OraPatientAdmission::hisMenstrual),
    json::field("hisFamily", &OraPatientAdmission::hisFamily),
    json::field("exaPhysical", &OraPatientAdmission::exaPhysical),
    json::field("exaAuxiliary", &OraPatientAdmission::exaAuxiliary),
    json::field("general", &OraPatientAdmission::general),
    json::field("cognitive", &OraPatientAdmission::cognitive),
    json::field("emotional", &OraPatientAdmission::emotional),
    json::field("behavioral", &OraPatientAdmission::behavioral),
    json::field("serialNo", &OraPatientAdmission::serialNo),
    json::field("recordTime", &OraPatientAdmission::recordTime));

}  // namespace

QString OraPatientAdmission::type() const { return QStringLiteral("admission"); }
QString OraPatientAdmission::time() const { return recordTime.value_or(QString()); }

OraPatientAdmission OraPatientAdmission::fromJson(const framework::Json& j) {
    return kOraPatientAdmissionFields.decode(j);
}
framework::Json OraPatientAdmission::toJson() const {
    return kOraPatientAdmissionFields.encode(*this);
}

QString OraPatientAdmission::formatText() const {
    RecordSectionText text(RecordSectionText::Layout::block);
    text.add(QStringLiteral("诊断"), diagnosis)
        .add(QStringLiteral("主诉"), chiefComplaint)
        .add(QStringLiteral("现病史"), hisPresent)
        .add(QStringLiteral("既往史"), hisPast)
        .add(QStringLiteral("个人史"), hisPersonal)
        .add(QStringLiteral("婚育史"), hisMarital)
        .add(QStringLiteral("月经史"), hisMenstrual)
        .add(QStringLiteral("家族史"), hisFamily)
        .add(QStringLiteral("体格检查"), exaPhysical)
        .add(QStringLiteral("辅助检查"), exaAuxiliary)
        .add(QStringLiteral("一般状况"), general)
        .add(QStringLiteral("认知"), cognitive)
        .add(QStringLiteral("情感"), emotional)
        .add(QStringLiteral("意志行为"), behavioral)
        .add(QStringLiteral("记录时间"),
             recordTime ? std::optional(localDateTimeOrRaw(*recordTime)) : std::nullopt, false);
    return text.text();
}

void OraPatientAdmission::copyFrom(const OraPatientAdmission& other) {
    diagnosis = other.diagnosis;
    chiefComplaint = other.chiefComplaint;
    hisPresent = other.hisPresent;
    hisPast = other.hisPast;
    hisPersonal = other.hisPersonal;
    hisMarital = other.hisMarital;
    hisMenstrual = other.hisMenstrual;
    hisFamily = other.hisFamily;
    exaPhysical = other.exaPhysical;
    exaAuxiliary = other.exaAuxiliary;
    general = other.general;
    cognitive = other.cognitive;
    emotional = other.emotional;
    behavioral = other.behavioral;
}

}  // namespace models
