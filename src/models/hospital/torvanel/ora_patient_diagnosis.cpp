#include "models/hospital/torvanel/ora_patient_diagnosis.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOraPatientDiagnosisFields = json::fields<OraPatientDiagnosis>(
    "OraPatientDiagnosis", json::field("id", &OraPatientDiagnosis::id),
    json::field("inhospNo", &OraPatientDiagnosis::inhospNo),
    json::field("patIdNo", &OraPatientDiagnosis::patIdNo),
    json::field("patientNo", &OraPatientDiagnosis::patientNo),
    json::field("outhospNo", &OraPatientDiagnosis::outhospNo),
    json::field("visitType", &OraPatientDiagnosis::visitType),
    json::field("deptCode", &OraPatientDiagnosis::deptCode),
    json::field("diagnosisType", &OraPatientDiagnosis::diagnosisType),
    json::field("diagnosisCode", &OraPatientDiagnosis::diagnosisCode),
    json::field("diagnosisName", &OraPatientDiagnosis::diagnosisName),
    json::field("serialNo", &OraPatientDiagnosis::serialNo),
    json::field("recordDoctor", &OraPatientDiagnosis::recordDoctor),
    json::field("doctorEmpi", &OraPatientDiagnosis::doctorEmpi),
    json::field("diagnosisTime", &OraPatientDiagnosis::diagnosisTime));

}  // namespace

QString OraPatientDiagnosis::type() const { return QStringLiteral("diagnosis"); }
QString OraPatientDiagnosis::time() const { return diagnosisTime.value_or(QString()); }

OraPatientDiagnosis OraPatientDiagnosis::fromJson(const framework::Json& j) {
    return kOraPatientDiagnosisFields.decode(j);
}
framework::Json OraPatientDiagnosis::toJson() const {
    return kOraPatientDiagnosisFields.encode(*this);
}

}  // namespace models
