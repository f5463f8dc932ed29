#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/hospital/torvanel/ora_timeline_record.h"

namespace models {

// An inpatient course record.
struct OraPatientProcess final : public OraTimelineRecord {
    qint64 id = 0;
    std::optional<qint64> inhospNo;
    std::optional<QString> patIdNo;
    std::optional<QString> patientNo;
    std::optional<QString> inhospDept;
    std::optional<QString> deptCode;
    std::optional<qint64> serialNo;
    std::optional<QString> inhospWard;
    std::optional<QString> wardNo;
    std::optional<QString> bedNo;
    std::optional<QString> preDiagnosis;
    std::optional<QString> preDiagCode;
    std::optional<QString> inhospDiagnosis;
    std::optional<QString> inhospDiagCode;
    std::optional<QString> diaBasis;
    std::optional<QString> hisFeature;
    std::optional<QString> diffDiagnosis;
    std::optional<QString> treatPlan;
    std::optional<QString> rehaPlan;
    std::optional<QString> chiefComplaint;
    std::optional<QString> hisPresent;
    std::optional<QString> hisPast;
    std::optional<QString> exaMental;
    std::optional<QString> exaPhysical;
    std::optional<QString> recordContent;
    std::optional<QString> recordTime;
    QString content;  // not in JSON

    QString type() const override;
    QString time() const override;

    // The Markdown text, ending with the record time as "yyyy-MM-dd HH:mm" and a line feed.
    QString formatContent() const;
    // Takes the long texts of the full record `other`, absent ones included; ids, numbers,
    // places, doctors and times stay.
    void copyFrom(const OraPatientProcess& other);
    // The first non-empty of chiefComplaint, preDiagnosis, inhospDiagnosis, else "病程记录".
    QString title() const;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OraPatientProcess fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
