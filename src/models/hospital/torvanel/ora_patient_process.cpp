#include "models/hospital/torvanel/ora_patient_process.h"

#include "framework/core/json/json_fields.h"
#include "models/hospital/record_section_text.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOraPatientProcessFields = json::fields<OraPatientProcess>(
    "OraPatientProcess", json::required("id", &OraPatientProcess::id),
    json::field("inhospNo", &OraPatientProcess::inhospNo),
    json::field("patIdNo", &OraPatientProcess::patIdNo),
    json::field("patientNo", &OraPatientProcess::patientNo),
    json::field("inhospDept", &OraPatientProcess::inhospDept),
    json::field("deptCode", &OraPatientProcess::deptCode),
    json::field("serialNo", &OraPatientProcess::serialNo),
    json::field("inhospWard", &OraPatientProcess::inhospWard),
    json::field("wardNo", &OraPatientProcess::wardNo),
    json::field("bedNo", &OraPatientProcess::bedNo),
    json::field("preDiagnosis", &OraPatientProcess::preDiagnosis),
    json::field("preDiagCode", &OraPatientProcess::preDiagCode),
    json::field("inhospDiagnosis", &OraPatientProcess::inhospDiagnosis),
    json::field("inhospDiagCode", &OraPatientProcess::inhospDiagCode),
    json::field("diaBasis", &OraPatientProcess::diaBasis),
    json::field("hisFeature", &OraPatientProcess::hisFeature),
    json::field("diffDiagnosis", &OraPatientProcess::diffDiagnosis),
    json::field("treatPlan", &OraPatientProcess::treatPlan),
    json::field("rehaPlan", &OraPatientProcess::rehaPlan),
    json::field("chiefComplaint", &OraPatientProcess::chiefComplaint),
    json::field("hisPresent", &OraPatientProcess::hisPresent),
    json::field("hisPast", &OraPatientProcess::hisPast),
    json::field("exaMental", &OraPatientProcess::exaMental),
    json::field("exaPhysical", &OraPatientProcess::exaPhysical),
    json::field("recordContent", &OraPatientProcess::recordContent),
    json::field("recordTime", &OraPatientProcess::recordTime));

}  // namespace

QString OraPatientProcess::type() const { return QStringLiteral("process"); }
QString OraPatientProcess::time() const { return recordTime.value_or(QString()); }

OraPatientProcess OraPatientProcess::fromJson(const framework::Json& j) {
    return kOraPatientProcessFields.decode(j);
}
framework::Json OraPatientProcess::toJson() const { return kOraPatientProcessFields.encode(*this); }

QString OraPatientProcess::formatContent() const {
    RecordSectionText text(RecordSectionText::Layout::block);
    text.add(QStringLiteral("主诉"), chiefComplaint)
        .add(QStringLiteral("初步诊断"), preDiagnosis)
        .add(QStringLiteral("入院诊断"), inhospDiagnosis)
        .add(QStringLiteral("诊断依据"), diaBasis)
        .add(QStringLiteral("鉴别诊断"), diffDiagnosis)
        .add(QStringLiteral("病史特点"), hisFeature)
        .add(QStringLiteral("现病史"), hisPresent)
        .add(QStringLiteral("既往史"), hisPast)
        .add(QStringLiteral("精神检查"), exaMental)
        .add(QStringLiteral("体格检查"), exaPhysical)
        .add(QStringLiteral("病程记录"), recordContent)
        .add(QStringLiteral("治疗计划"), treatPlan)
        .add(QStringLiteral("康复计划"), rehaPlan)
        .add(QStringLiteral("记录时间"),
             recordTime ? std::optional(localDateTimeOrRaw(*recordTime)) : std::nullopt);
    return text.text();
}

void OraPatientProcess::copyFrom(const OraPatientProcess& other) {
    preDiagnosis = other.preDiagnosis;
    preDiagCode = other.preDiagCode;
    inhospDiagnosis = other.inhospDiagnosis;
    inhospDiagCode = other.inhospDiagCode;
    diaBasis = other.diaBasis;
    hisFeature = other.hisFeature;
    diffDiagnosis = other.diffDiagnosis;
    treatPlan = other.treatPlan;
    rehaPlan = other.rehaPlan;
    chiefComplaint = other.chiefComplaint;
    hisPresent = other.hisPresent;
    hisPast = other.hisPast;
    exaMental = other.exaMental;
    exaPhysical = other.exaPhysical;
    recordContent = other.recordContent;
}

QString OraPatientProcess::title() const {
    for (const auto* candidate : {&chiefComplaint, &preDiagnosis, &inhospDiagnosis}) {
        if (candidate->has_value() && !(*candidate)->isEmpty()) return **candidate;
    }
    return QStringLiteral("病程记录");
}

}  // namespace models
