#include "models/hospital/torvanel/ora_patient_visit.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOraPatientVisitFields = json::fields<OraPatientVisit>(
    "OraPatientVisit", json::field("inhospNo", &OraPatientVisit::inhospNo),
    json::field("patIdNo", &OraPatientVisit::patIdNo),
    json::field("patientNo", &OraPatientVisit::patientNo),
    json::field("visitNo", &OraPatientVisit::visitNo),
    json::field("visitDept", &OraPatientVisit::visitDept),
    json::field("deptCode", &OraPatientVisit::deptCode),
    json::field("inhospWard", &OraPatientVisit::inhospWard),
    json::field("wardNo", &OraPatientVisit::wardNo), json::field("bedNo", &OraPatientVisit::bedNo),
    json::field("visitAge", &OraPatientVisit::visitAge),
    json::field("visitType", &OraPatientVisit::visitType),
    json::field("serialNo", &OraPatientVisit::serialNo),
    json::field("inhospTime", &OraPatientVisit::inhospTime),
    json::field("outhospTime", &OraPatientVisit::outhospTime),
    json::field("patientName", &OraPatientVisit::patientName),
    json::field("doctorName", &OraPatientVisit::doctorName),
    json::field("profile", &OraPatientVisit::profile),
    json::field("inquiryCount", &OraPatientVisit::inquiryCount),
    json::field("recordCount", &OraPatientVisit::recordCount));

}  // namespace

QString OraPatientVisit::type() const { return QStringLiteral("visit"); }
QString OraPatientVisit::time() const { return inhospTime.value_or(QString()); }

OraPatientVisit OraPatientVisit::fromJson(const framework::Json& j) {
    return kOraPatientVisitFields.decode(j);
}
framework::Json OraPatientVisit::toJson() const { return kOraPatientVisitFields.encode(*this); }

}  // namespace models
