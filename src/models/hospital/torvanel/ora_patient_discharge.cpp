#include "models/hospital/torvanel/ora_patient_discharge.h"

#include "framework/core/json/json_fields.h"
#include "models/hospital/record_section_text.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOraPatientDischargeFields = json::fields<OraPatientDischarge>(
    "OraPatientDischarge", json::required("id", &OraPatientDischarge::id),
    json::field("inhospNo", &OraPatientDischarge::inhospNo),
    json::field("patIdNo", &OraPatientDischarge::patIdNo),
    json::field("patientNo", &OraPatientDischarge::patientNo),
    json::field("outhospNo", &OraPatientDischarge::outhospNo),
    json::field("inhospDept", &OraPatientDischarge::inhospDept),
    json::field("deptCode", &OraPatientDischarge::deptCode),
    json::field("inhospAge", &OraPatientDischarge::inhospAge),
    json::field("process", &OraPatientDischarge::process),
    json::field("efficacy", &OraPatientDischarge::efficacy),
    json::field("inhospDiagnosis", &OraPatientDischarge::inhospDiagnosis),
    json::field("outhospDiagnosis", &OraPatientDischarge::outhospDiagnosis),
    json::field("inhospStatus", &OraPatientDischarge::inhospStatus),
    json::field("outshopStatus", &OraPatientDischarge::outshopStatus),
    json::field("outHospOrders", &OraPatientDischarge::outHospOrders),
    json::field("serialNo", &OraPatientDischarge::serialNo),
    json::field("recordDoctor", &OraPatientDischarge::recordDoctor),
    json::field("doctorEmpi", &OraPatientDischarge::doctorEmpi),
    json::field("recordTime", &OraPatientDischarge::recordTime));

}  // namespace

QString OraPatientDischarge::type() const { return QStringLiteral("discharge"); }
QString OraPatientDischarge::time() const { return recordTime.value_or(QString()); }

OraPatientDischarge OraPatientDischarge::fromJson(const framework::Json& j) {
    return kOraPatientDischargeFields.decode(j);
}
framework::Json OraPatientDischarge::toJson() const {
    return kOraPatientDischargeFields.encode(*this);
}

QString OraPatientDischarge::formatText() const {
    RecordSectionText text(RecordSectionText::Layout::block);
    text.add(QStringLiteral("入院诊断"), inhospDiagnosis)
        .add(QStringLiteral("出院诊断"), outhospDiagnosis)
        .add(QStringLiteral("入院情况"), inhospStatus)
        .add(QStringLiteral("出院情况"), outshopStatus)
        .add(QStringLiteral("出院医嘱"), outHospOrders)
        .add(QStringLiteral("记录时间"),
             recordTime ? std::optional(localDateTimeOrRaw(*recordTime)) : std::nullopt);
    return text.text();
}

void OraPatientDischarge::copyFrom(const OraPatientDischarge& other) {
    process = other.process;
    efficacy = other.efficacy;
    inhospDiagnosis = other.inhospDiagnosis;
    outhospDiagnosis = other.outhospDiagnosis;
    inhospStatus = other.inhospStatus;
    outshopStatus = other.outshopStatus;
    outHospOrders = other.outHospOrders;
}

}  // namespace models
