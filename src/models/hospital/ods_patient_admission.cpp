#include "models/hospital/ods_patient_admission.h"

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"
#include "models/hospital/admission_note_sections.h"

namespace models {

namespace {

namespace json = framework::json;

// A list that is absent, not empty, when its key is missing or null.
template <class T>
std::optional<QList<T>> optionalList(const framework::Json& v, const char* key) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_array()) throw framework::JsonTypeError(key, std::string(key) + " is no list");
    QList<T> list;
    for (const framework::Json& e : v) list.append(T::fromJson(e));
    return list;
}

constexpr auto kOdsPatientAdmissionFields = json::fields<OdsPatientAdmission>(
    "OdsPatientAdmission", json::required("id", &OdsPatientAdmission::id),
    json::required("empi", &OdsPatientAdmission::empi),
    json::field("gender", &OdsPatientAdmission::gender),
    json::required("age", &OdsPatientAdmission::age),
    json::field("dept", &OdsPatientAdmission::dept),
    json::field("stars", &OdsPatientAdmission::stars),
    json::field("presentTotal", &OdsPatientAdmission::presentTotal),
    json::field("serialNumber", &OdsPatientAdmission::serialNumber),
    json::field("scoringTask", &OdsPatientAdmission::scoringTask),
    json::field("dialogTask", &OdsPatientAdmission::dialogTask),
    json::field("diagnosis", &OdsPatientAdmission::diagnosis),
    json::field("chiefComplaint", &OdsPatientAdmission::chiefComplaint),
    json::field("hisPresent", &OdsPatientAdmission::hisPresent),
    json::field("hisPast", &OdsPatientAdmission::hisPast),
    json::field("hisPersonal", &OdsPatientAdmission::hisPersonal),
    json::field("hisMarriage", &OdsPatientAdmission::hisMarriage),
    json::field("hisMenstrual", &OdsPatientAdmission::hisMenstrual),
    json::field("hisFamily", &OdsPatientAdmission::hisFamily),
    json::field("exaPhysical", &OdsPatientAdmission::exaPhysical),
    json::field("exaAuxiliary", &OdsPatientAdmission::exaAuxiliary),
    json::field("general", &OdsPatientAdmission::general),
    json::field("cognitive", &OdsPatientAdmission::cognitive),
    json::field("emotional", &OdsPatientAdmission::emotional),
    json::field("actOfWill", &OdsPatientAdmission::actOfWill),
    json::field("recordTime", &OdsPatientAdmission::recordTime),
    json::readWith(
        "diagnoses", &OdsPatientAdmission::diagnoses,
        [](const framework::Json& v) { return optionalList<OdsPatientDiagnosis>(v, "diagnoses"); }),
    json::readWith("taskBoards", &OdsPatientAdmission::taskBoards, [](const framework::Json& v) {
        return optionalList<TaskBoard>(v, "taskBoards");
    }));

}  // namespace

OdsPatientAdmission OdsPatientAdmission::fromJson(const framework::Json& j) {
    return kOdsPatientAdmissionFields.decode(j);
}
framework::Json OdsPatientAdmission::toJson() const {
    return kOdsPatientAdmissionFields.encode(*this);
}

QList<framework::RecordPropInfo> OdsPatientAdmission::props() const {
    const std::pair<const char*, const std::optional<QString>*> entries[] = {
        {"diagnosis", &diagnosis},       {"chiefComplaint", &chiefComplaint},
        {"hisPresent", &hisPresent},     {"hisPast", &hisPast},
        {"hisPersonal", &hisPersonal},   {"hisMarriage", &hisMarriage},
        {"hisMenstrual", &hisMenstrual}, {"hisFamily", &hisFamily},
        {"general", &general},           {"cognitive", &cognitive},
        {"emotional", &emotional},       {"behavioral", &actOfWill},
        {"exaPhysical", &exaPhysical},   {"exaAuxiliary", &exaAuxiliary},
    };
    QList<framework::RecordPropInfo> list;
    for (const auto& [prop, value] : entries) {
        if (*value) list.append({QString::fromLatin1(prop), **value});
    }
    return list;
}

QString OdsPatientAdmission::formatText() const {
    RecordSectionText text(RecordSectionText::Layout::inline_);
    text.add(QStringLiteral("科室"), dept);
    addAdmissionNoteSections(text, {.diagnosis = diagnosis,
                                    .chiefComplaint = chiefComplaint,
                                    .hisPresent = hisPresent,
                                    .hisPast = hisPast,
                                    .hisPersonal = hisPersonal,
                                    .hisMarital = hisMarriage,
                                    .hisMenstrual = hisMenstrual,
                                    .hisFamily = hisFamily,
                                    .exaPhysical = exaPhysical,
                                    .exaAuxiliary = exaAuxiliary,
                                    .general = general,
                                    .cognitive = cognitive,
                                    .emotional = emotional,
                                    .behavioral = actOfWill});
    text.add(QStringLiteral("记录时间"), recordTime ? std::optional(recordTimeStr()) : std::nullopt,
             false);
    return text.text();
}

QString OdsPatientAdmission::recordTimeStr() const {
    return framework::formatTime(recordTime.value_or(0));
}

}  // namespace models
