#include "models/hospital/ods_patient_record.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOdsPatientRecordFields = json::fields<OdsPatientRecord>(
    "OdsPatientRecord", json::required("id", &OdsPatientRecord::id),
    json::required("empi", &OdsPatientRecord::empi),
    json::field("gender", &OdsPatientRecord::gender), json::required("age", &OdsPatientRecord::age),
    json::field("dept", &OdsPatientRecord::dept),
    json::field("serialNumber", &OdsPatientRecord::serialNumber),
    json::field("firstFollowUp", &OdsPatientRecord::firstFollowUp),
    json::field("chiefComplaint", &OdsPatientRecord::chiefComplaint),
    json::field("hisPresent", &OdsPatientRecord::hisPresent),
    json::field("hisPast", &OdsPatientRecord::hisPast),
    json::field("hisSurgical", &OdsPatientRecord::hisSurgical),
    json::field("hisAllergy", &OdsPatientRecord::hisAllergy),
    json::field("hisTrauma", &OdsPatientRecord::hisTrauma),
    json::field("hisMarriage", &OdsPatientRecord::hisMarriage),
    json::field("hisFamily", &OdsPatientRecord::hisFamily),
    json::field("hisInfections", &OdsPatientRecord::hisInfections),
    json::field("exaMental", &OdsPatientRecord::exaMental),
    json::field("exaAuxiliary", &OdsPatientRecord::exaAuxiliary),
    json::field("orders", &OdsPatientRecord::orders),
    json::field("dealWith", &OdsPatientRecord::dealWith),
    json::field("adverseDrugReports", &OdsPatientRecord::adverseDrugReports),
    json::field("recordTime", &OdsPatientRecord::recordTime));

}  // namespace

OdsPatientRecord OdsPatientRecord::fromJson(const framework::Json& j) {
    return kOdsPatientRecordFields.decode(j);
}
framework::Json OdsPatientRecord::toJson() const { return kOdsPatientRecordFields.encode(*this); }

}  // namespace models
