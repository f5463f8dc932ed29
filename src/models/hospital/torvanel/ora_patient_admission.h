#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/hospital/torvanel/ora_timeline_record.h"

namespace models {

// An admission record of a stay.
struct OraPatientAdmission final : public OraTimelineRecord {
    qint64 id = 0;
    std::optional<QString> patIdNo;
    std::optional<qint64> inhospNo;
    std::optional<QString> patientNo;
    std::optional<QString> diagnosis;
    std::optional<QString> chiefComplaint;
    std::optional<QString> hisPresent;
    std::optional<QString> hisPast;
    std::optional<QString> hisPersonal;
    std::optional<QString> hisMarital;
    std::optional<QString> hisMenstrual;
    std::optional<QString> hisFamily;
    std::optional<QString> exaPhysical;
    std::optional<QString> exaAuxiliary;
    std::optional<QString> general;
    std::optional<QString> cognitive;
    std::optional<QString> emotional;
    std::optional<QString> behavioral;
    std::optional<qint64> serialNo;
    std::optional<QString> recordTime;

    QString type() const override;
    QString time() const override;

    // The Markdown text, ending with the record time as "yyyy-MM-dd HH:mm" and no line feed.
    QString formatText() const;
    // Takes the long texts of the full record `other`, absent ones included; ids, numbers,
    // places, doctors and times stay.
    void copyFrom(const OraPatientAdmission& other);

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OraPatientAdmission fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
