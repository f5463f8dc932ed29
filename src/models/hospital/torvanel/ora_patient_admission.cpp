#include "models/hospital/torvanel/ora_patient_admission.h"

#include "framework/core/json/json_fields.h"
#include "models/hospital/admission_note_sections.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOraPatientAdmissionFields = json::fields<OraPatientAdmission>(
    "OraPatientAdmission", json::required("id", &OraPatientAdmission::id),
    json::field("patIdNo", &OraPatientAdmission::patIdNo),
    json::field("inhospNo", &OraPatientAdmission::inhospNo),
    json::field("patientNo", &OraPatientAdmission::patientNo),
    json::field("diagnosis", &OraPatientAdmission::diagnosis),
    json::field("chiefComplaint", &OraPatientAdmission::chiefComplaint),
    json::field("hisPresent", &OraPatientAdmission::hisPresent),
    json::field("hisPast", &OraPatientAdmission::hisPast),
    json::field("hisPersonal", &OraPatientAdmission::hisPersonal),
    json::field("hisMarital", &OraPatientAdmission::hisMarital),
    json::field("hisMenstrual", &OraPatientAdmission::hisMenstrual),
    json::field("hisFamily", &OraPatientAdmission::hisFamily),
    json::field("exaPhysical", &OraPatientAdmission::exaPhysical),
    json::field("exaAuxiliary", &OraPatientAdmission::exaAuxiliary),
    json::field("general", &OraPatientAdmission::general),
    json::field("cognitive", &OraPatientAdmission::cognitive),
    json::field("emotional", &OraPatientAdmission::emotional),
    json::field("behavioral", &OraPatientAdmission::behavioral),
    json::field("serialNo", &OraPatientAdmission::serialNo),
    json::field("recordTime", &OraPatientAdmission::recordTime));

}  // namespace

QString OraPatientAdmission::type() const { return QStringLiteral("admission"); }
QString OraPatientAdmission::time() const { return recordTime.value_or(QString()); }

OraPatientAdmission OraPatientAdmission::fromJson(const framework::Json& j) {
    return kOraPatientAdmissionFields.decode(j);
}
framework::Json OraPatientAdmission::toJson() const {
    return kOraPatientAdmissionFields.encode(*this);
}

QString OraPatientAdmission::formatText() const {
    RecordSectionText text(RecordSectionText::Layout::block);
    addAdmissionNoteSections(text, {.diagnosis = diagnosis,
                                    .chiefComplaint = chiefComplaint,
                                    .hisPresent = hisPresent,
                                    .hisPast = hisPast,
                                    .hisPersonal = hisPersonal,
                                    .hisMarital = hisMarital,
                                    .hisMenstrual = hisMenstrual,
                                    .hisFamily = hisFamily,
                                    .exaPhysical = exaPhysical,
                                    .exaAuxiliary = exaAuxiliary,
                                    .general = general,
                                    .cognitive = cognitive,
                                    .emotional = emotional,
                                    .behavioral = behavioral});
    text.add(QStringLiteral("记录时间"),
             recordTime ? std::optional(localDateTimeOrRaw(*recordTime)) : std::nullopt, false);
    return text.text();
}

void OraPatientAdmission::copyFrom(const OraPatientAdmission& other) {
    diagnosis = other.diagnosis;
    chiefComplaint = other.chiefComplaint;
    hisPresent = other.hisPresent;
    hisPast = other.hisPast;
    hisPersonal = other.hisPersonal;
    hisMarital = other.hisMarital;
    hisMenstrual = other.hisMenstrual;
    hisFamily = other.hisFamily;
    exaPhysical = other.exaPhysical;
    exaAuxiliary = other.exaAuxiliary;
    general = other.general;
    cognitive = other.cognitive;
    emotional = other.emotional;
    behavioral = other.behavioral;
}

}  // namespace models
