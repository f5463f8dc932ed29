#include "models/hospital/torvanel/ora_patient_exam.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOraPatientExamFields =
    json::fields<OraPatientExam>("OraPatientExam", json::field("id", &OraPatientExam::id),
                                 json::field("patIdNo", &OraPatientExam::patIdNo),
                                 json::field("patientNo", &OraPatientExam::patientNo),
                                 json::field("inhospNo", &OraPatientExam::inhospNo),
                                 json::field("outhospNo", &OraPatientExam::outhospNo),
                                 json::field("serialNo", &OraPatientExam::serialNo),
                                 json::field("examName", &OraPatientExam::examName),
                                 json::field("examReport", &OraPatientExam::examReport),
                                 json::field("examTime", &OraPatientExam::examTime),
                                 json::field("recordDoctor", &OraPatientExam::recordDoctor),
                                 json::field("see", &OraPatientExam::see));

}  // namespace

QString OraPatientExam::type() const { return QStringLiteral("exam"); }
QString OraPatientExam::time() const { return examTime.value_or(QString()); }

OraPatientExam OraPatientExam::fromJson(const framework::Json& j) {
    return kOraPatientExamFields.decode(j);
}
framework::Json OraPatientExam::toJson() const { return kOraPatientExamFields.encode(*this); }

}  // namespace models
