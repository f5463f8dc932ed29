#include "models/hospital/ods_patient_advice.h"

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOdsPatientAdviceFields =
    json::fields<OdsPatientAdvice>("OdsPatientAdvice", json::required("id", &OdsPatientAdvice::id),
                                   json::required("empi", &OdsPatientAdvice::empi),
                                   json::field("content", &OdsPatientAdvice::content),
                                   json::field("type", &OdsPatientAdvice::type),
                                   json::field("startTime", &OdsPatientAdvice::startTime),
                                   json::field("endTime", &OdsPatientAdvice::endTime),
                                   json::field("recordTime", &OdsPatientAdvice::recordTime));

}  // namespace

OdsPatientAdvice OdsPatientAdvice::fromJson(const framework::Json& j) {
    return kOdsPatientAdviceFields.decode(j);
}
framework::Json OdsPatientAdvice::toJson() const { return kOdsPatientAdviceFields.encode(*this); }

QString OdsPatientAdvice::startTimeStr() const {
    return framework::formatTime(startTime.value_or(0));
}

QString OdsPatientAdvice::endTimeStr() const { return framework::formatTime(endTime.value_or(0)); }

}  // namespace models
