#include "models/hospital/torvanel/ora_patient_profile.h"

#include "framework/core/json/json_fields_dom.h"
#include "framework/utils/date_utils.h"
#include "framework/utils/validators/validators.h"
#include "models/hospital/record_section_text.h"

namespace models {

namespace {

namespace json = framework::json;

// Kept as the number that arrived (integer or fraction), so it is written back unchanged.
framework::Json readBmi(const framework::Json& v) {
    if (!v.is_null() && !v.is_number()) throw framework::JsonTypeError("bmi", "bmi is no number");
    return v;
}

constexpr auto kOraPatientProfileFields = json::fields<OraPatientProfile>(
    "OraPatientProfile", json::field("inhospNo", &OraPatientProfile::inhospNo),
    json::required("patIdNo", &OraPatientProfile::patIdNo),
    json::required("patientName", &OraPatientProfile::patientName),
    json::field("patientNo", &OraPatientProfile::patientNo),
    json::field("visitNo", &OraPatientProfile::visitNo),
    json::field("sexName", &OraPatientProfile::sexName),
    json::field("occupation", &OraPatientProfile::occupation),
    json::field("birthDate", &OraPatientProfile::birthDate),
    json::field("height", &OraPatientProfile::height),
    json::field("weight", &OraPatientProfile::weight),
    json::readWith("bmi", &OraPatientProfile::bmi, &readBmi),
    json::field("isInhosp", &OraPatientProfile::isInhosp),
    json::field("inhospDept", &OraPatientProfile::inhospDept),
    json::field("deptCode", &OraPatientProfile::deptCode),
    json::field("inhospWard", &OraPatientProfile::inhospWard),
    json::field("wardNo", &OraPatientProfile::wardNo),
    json::field("bedNo", &OraPatientProfile::bedNo),
    json::field("doctorName", &OraPatientProfile::doctorName),
    json::field("doctorIndexNo", &OraPatientProfile::doctorIndexNo),
    json::field("primaryDoctorName", &OraPatientProfile::primaryDoctorName),
    json::field("primaryDoctorIndex", &OraPatientProfile::primaryDoctorIndex),
    json::field("fellowDoctorName", &OraPatientProfile::fellowDoctorName),
    json::field("fellowDoctorIndex", &OraPatientProfile::fellowDoctorIndex),
    json::field("careLevel", &OraPatientProfile::careLevel),
    json::field("firstVisitTime", &OraPatientProfile::firstVisitTime),
    json::field("lastVisitTime", &OraPatientProfile::lastVisitTime),
    json::field("diagnosis", &OraPatientProfile::diagnosis),
    json::field("chiefComplaint", &OraPatientProfile::chiefComplaint),
    json::field("inquiryCount", &OraPatientProfile::inquiryCount),
    json::field("recordCount", &OraPatientProfile::recordCount));

}  // namespace

OraPatientProfile OraPatientProfile::fromJson(const framework::Json& j) {
    return kOraPatientProfileFields.decode(j);
}
OraPatientProfile OraPatientProfile::fromDom(const json::DomValue& v) {
    return kOraPatientProfileFields.decodeDom(v);
}
framework::Json OraPatientProfile::toJson() const { return kOraPatientProfileFields.encode(*this); }

QString OraPatientProfile::visitTime() const {
    const std::optional<QString>& time = lastVisitTime ? lastVisitTime : firstVisitTime;
    return time ? localDateOrRaw(*time) : QString();
}

bool OraPatientProfile::bedNoValid() const {
    if (!bedNo || bedNo->isEmpty()) return false;
    return framework::isNumber(*bedNo) || bedNo->size() < 5;
}

int OraPatientProfile::age() const {
    if (!birthDate || birthDate->isEmpty()) return 0;
    try {
        return framework::calculateAge(*birthDate);
    } catch (const framework::DateFormatError&) {
        return 0;  // shown as "-" rather than failing the patient's page
    }
}

}  // namespace models
