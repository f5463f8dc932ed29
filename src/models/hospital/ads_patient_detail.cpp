#include "models/hospital/ads_patient_detail.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kAdsPatientDetailFields = json::fields<AdsPatientDetail>(
    "AdsPatientDetail", json::required("info", &AdsPatientDetail::info),
    json::required("diagnoses", &AdsPatientDetail::diagnoses),
    json::required("records", &AdsPatientDetail::records),
    json::required("admissions", &AdsPatientDetail::admissions),
    json::required("discharges", &AdsPatientDetail::discharges),
    json::required("advices", &AdsPatientDetail::advices));

}  // namespace

AdsPatientDetail AdsPatientDetail::fromJson(const framework::Json& j) {
    return kAdsPatientDetailFields.decode(j);
}
framework::Json AdsPatientDetail::toJson() const { return kAdsPatientDetailFields.encode(*this); }

}  // namespace models
