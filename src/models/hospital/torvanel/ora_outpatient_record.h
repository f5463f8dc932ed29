#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/hospital/torvanel/ora_timeline_record.h"

namespace models {

// An out-patient record; its serial number is a text.
struct OraOutPatientRecord final : public OraTimelineRecord {
    framework::Json id;  // kept as sent: a number or a text
    std::optional<QString> patIdNo;
    std::optional<QString> patientNo;
    std::optional<QString> outhospNo;
    std::optional<qint64> visitAge;
    std::optional<qint64> visitType;
    std::optional<QString> visitDept;
    std::optional<QString> deptCode;
    std::optional<QString> serialNo;
    std::optional<QString> chiefComplaint;
    std::optional<QString> hisPresent;
    std::optional<QString> hisPast;
    std::optional<QString> hisSurgery;
    std::optional<QString> hisAllergy;
    std::optional<QString> hisMarital;
    std::optional<QString> hisFamily;
    std::optional<QString> exaMental;
    std::optional<QString> exaAuxiliary;
    std::optional<QString> orders;
    std::optional<QString> treatment;
    std::optional<QString> drugReport;
    std::optional<QString> hisInfectious;
    std::optional<QString> recordDoctor;
    std::optional<QString> recordTime;

    QString type() const override;
    QString time() const override;

    // The Markdown text, ending with the record time as the server sent it, no line feed.
    QString formatText() const;
    // Takes the texts, serial number and doctor of the full record `other`, absent ones
    // included; ids, numbers, places and times stay.
    void copyFrom(const OraOutPatientRecord& other);

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OraOutPatientRecord fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
