#include "models/hospital/torvanel/ora_outpatient_record.h"

#include "framework/core/json/json_fields.h"
#include "models/hospital/record_section_text.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOraOutPatientRecordFields = json::fields<OraOutPatientRecord>(
    "OraOutPatientRecord", json::field("id", &OraOutPatientRecord::id),
    json::field("patIdNo", &OraOutPatientRecord::patIdNo),
    json::field("patientNo", &OraOutPatientRecord::patientNo),
    json::field("outhospNo", &OraOutPatientRecord::outhospNo),
    json::field("visitAge", &OraOutPatientRecord::visitAge),
    json::field("visitType", &OraOutPatientRecord::visitType),
    json::field("visitDept", &OraOutPatientRecord::visitDept),
    json::field("deptCode", &OraOutPatientRecord::deptCode),
    json::field("serialNo", &OraOutPatientRecord::serialNo),
    json::field("chiefComplaint", &OraOutPatientRecord::chiefComplaint),
    json::field("hisPresent", &OraOutPatientRecord::hisPresent),
    json::field("hisPast", &OraOutPatientRecord::hisPast),
    json::field("hisSurgery", &OraOutPatientRecord::hisSurgery),
    json::field("hisAllergy", &OraOutPatientRecord::hisAllergy),
    json::field("hisMarital", &OraOutPatientRecord::hisMarital),
    json::field("hisFamily", &OraOutPatientRecord::hisFamily),
    json::field("exaMental", &OraOutPatientRecord::exaMental),
    json::field("exaAuxiliary", &OraOutPatientRecord::exaAuxiliary),
    json::field("orders", &OraOutPatientRecord::orders),
    json::field("treatment", &OraOutPatientRecord::treatment),
    json::field("drugReport", &OraOutPatientRecord::drugReport),
    json::field("hisInfectious", &OraOutPatientRecord::hisInfectious),
    json::field("recordDoctor", &OraOutPatientRecord::recordDoctor),
    json::field("recordTime", &OraOutPatientRecord::recordTime));

}  // namespace

QString OraOutPatientRecord::type() const { return QStringLiteral("outRecord"); }
QString OraOutPatientRecord::time() const { return recordTime.value_or(QString()); }

OraOutPatientRecord OraOutPatientRecord::fromJson(const framework::Json& j) {
    return kOraOutPatientRecordFields.decode(j);
}
framework::Json OraOutPatientRecord::toJson() const {
    return kOraOutPatientRecordFields.encode(*this);
}

QString OraOutPatientRecord::formatText() const {
    RecordSectionText text(RecordSectionText::Layout::block);
    text.add(QStringLiteral("主诉"), chiefComplaint)
        .add(QStringLiteral("现病史"), hisPresent)
        .add(QStringLiteral("既往史"), hisPast)
        .add(QStringLiteral("手术史"), hisSurgery)
        .add(QStringLiteral("过敏史"), hisAllergy)
        .add(QStringLiteral("婚育史"), hisMarital)
        .add(QStringLiteral("传染病史"), hisInfectious)
        .add(QStringLiteral("家族史"), hisFamily)
        .add(QStringLiteral("精神检查"), exaMental)
        .add(QStringLiteral("辅助检查"), exaAuxiliary)
        .add(QStringLiteral("医嘱"), orders)
        .add(QStringLiteral("治疗"), treatment)
        .add(QStringLiteral("用药"), drugReport)
        .add(QStringLiteral("记录时间"), recordTime, false);
    return text.text();
}

void OraOutPatientRecord::copyFrom(const OraOutPatientRecord& other) {
    serialNo = other.serialNo;
    chiefComplaint = other.chiefComplaint;
    hisPresent = other.hisPresent;
    hisPast = other.hisPast;
    hisSurgery = other.hisSurgery;
    hisAllergy = other.hisAllergy;
    hisMarital = other.hisMarital;
    hisFamily = other.hisFamily;
    exaMental = other.exaMental;
    exaAuxiliary = other.exaAuxiliary;
    orders = other.orders;
    treatment = other.treatment;
    drugReport = other.drugReport;
    hisInfectious = other.hisInfectious;
    recordDoctor = other.recordDoctor;
}

}  // namespace models
