#include "models/hospital/ods_patient_discharge.h"

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"
#include "models/hospital/record_section_text.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOdsPatientDischargeFields = json::fields<OdsPatientDischarge>(
    "OdsPatientDischarge", json::required("id", &OdsPatientDischarge::id),
    json::required("empi", &OdsPatientDischarge::empi),
    json::required("age", &OdsPatientDischarge::age),
    json::field("dept", &OdsPatientDischarge::dept),
    json::field("serialNumber", &OdsPatientDischarge::serialNumber),
    json::field("process", &OdsPatientDischarge::process),
    json::field("efficacy", &OdsPatientDischarge::efficacy),
    json::field("admiDiagnosis", &OdsPatientDischarge::admiDiagnosis),
    json::field("discDiagnosis", &OdsPatientDischarge::discDiagnosis),
    json::field("admiStatus", &OdsPatientDischarge::admiStatus),
    json::field("discStatus", &OdsPatientDischarge::discStatus),
    json::field("discOrders", &OdsPatientDischarge::discOrders),
    json::field("recordTime", &OdsPatientDischarge::recordTime));

}  // namespace

OdsPatientDischarge OdsPatientDischarge::fromJson(const framework::Json& j) {
    return kOdsPatientDischargeFields.decode(j);
}
framework::Json OdsPatientDischarge::toJson() const {
    return kOdsPatientDischargeFields.encode(*this);
}

QString OdsPatientDischarge::formatText() const {
    RecordSectionText text(RecordSectionText::Layout::inline_);
    text.add(QStringLiteral("入院诊断"), admiDiagnosis)
        .add(QStringLiteral("出院诊断"), discDiagnosis)
        .add(QStringLiteral("入院情况"), admiStatus)
        .add(QStringLiteral("出院情况"), discStatus)
        .add(QStringLiteral("出院医嘱"), discOrders)
        .add(QStringLiteral("记录时间"),
             recordTime ? std::optional(recordTimeStr()) : std::nullopt);
    return text.text();
}

QString OdsPatientDischarge::recordTimeStr() const {
    return framework::formatTime(recordTime.value_or(0));
}

}  // namespace models
