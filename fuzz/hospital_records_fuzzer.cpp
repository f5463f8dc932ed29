// The client hospital's tables and the aggregated patient records over arbitrary JSON. A value
// either decodes or fails with a decoding error; what decodes reads back its own encoding, and
// its texts and getters never throw.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "json_parse_check.h"
#include "json_round_trip.h"
#include "models/hospital/ads_patient_detail.h"
#include "models/hospital/torvanel/ora_dept.h"
#include "models/hospital/torvanel/ora_outpatient_record.h"
#include "models/hospital/torvanel/ora_patient_admission.h"
#include "models/hospital/torvanel/ora_patient_diagnosis.h"
#include "models/hospital/torvanel/ora_patient_discharge.h"
#include "models/hospital/torvanel/ora_patient_exam.h"
#include "models/hospital/torvanel/ora_patient_order.h"
#include "models/hospital/torvanel/ora_patient_process.h"
#include "models/hospital/torvanel/ora_patient_test.h"
#include "models/hospital/torvanel/ora_patient_visit.h"

namespace {

using framework::Json;

void readTexts(const models::OraPatientVisit& r) {
    if (r.profile)
        (void)r.profile->visitTime(), (void)r.profile->age(), (void)r.profile->bedNoValid();
}
void readTexts(const models::OraPatientProcess& r) { (void)r.formatContent(), (void)r.title(); }
void readTexts(const models::OraPatientAdmission& r) { (void)r.formatText(); }
void readTexts(const models::OraPatientDischarge& r) { (void)r.formatText(); }
void readTexts(const models::OraOutPatientRecord& r) { (void)r.formatText(); }
void readTexts(const models::OraPatientOrder& r) { (void)r.typeName(), (void)r.typeColor(); }
void readTexts(const models::AdsPatientDetail& r) {
    (void)r.info.earliestTimeStr();
    for (const auto& a : r.admissions) (void)a.formatText(), (void)a.props();
    for (const auto& d : r.discharges) (void)d.formatText();
    for (const auto& d : r.diagnoses) (void)d.datetimeStr(), (void)d.nameColor();
    for (const auto& a : r.advices) (void)a.startTimeStr(), (void)a.endTimeStr();
}
template <class R>
void readTexts(const R&) {}

template <class R>
void roundTrip(const Json& data, const char* what) {
    fuzzing::checkJsonRoundTrip<R>(data, what, [](const R& record) { readTexts(record); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Json> parsed = framework::json::tryParse(text);
    if (!parsed || !parsed->is_object()) return 0;
    roundTrip<models::OraPatientProfile>(*parsed, "a profile reads back its own encoding");
    roundTrip<models::OraPatientVisit>(*parsed, "a visit reads back its own encoding");
    roundTrip<models::OraPatientAdmission>(*parsed, "an admission reads back its own encoding");
    roundTrip<models::OraPatientProcess>(*parsed, "a course record reads back its own encoding");
    roundTrip<models::OraPatientDischarge>(*parsed, "a discharge reads back its own encoding");
    roundTrip<models::OraOutPatientRecord>(*parsed, "an out-patient record reads back");
    roundTrip<models::OraPatientOrder>(*parsed, "an order reads back its own encoding");
    roundTrip<models::OraPatientExam>(*parsed, "an exam reads back its own encoding");
    roundTrip<models::OraPatientTest>(*parsed, "a test reads back its own encoding");
    roundTrip<models::OraPatientDiagnosis>(*parsed, "a diagnosis reads back its own encoding");
    roundTrip<models::OraDept>(*parsed, "a department reads back its own encoding");
    roundTrip<models::AdsPatientDetail>(*parsed, "a patient detail reads back its own encoding");
    return 0;
}
