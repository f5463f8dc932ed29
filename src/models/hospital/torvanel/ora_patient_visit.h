#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/hospital/torvanel/ora_patient_profile.h"
#include "models/hospital/torvanel/ora_timeline_record.h"

namespace models {

// One visit or stay; owns the patient's profile when the server sends it.
struct OraPatientVisit final : public OraTimelineRecord {
    std::optional<qint64> inhospNo;
    std::optional<QString> patIdNo;
    std::optional<QString> patientNo;
    std::optional<QString> visitNo;
    std::optional<QString> visitDept;
    std::optional<QString> deptCode;
    std::optional<QString> inhospWard;
    std::optional<QString> wardNo;
    std::optional<QString> bedNo;
    std::optional<qint64> visitAge;
    std::optional<qint64> visitType;
    std::optional<QString> serialNo;
    std::optional<QString> inhospTime;
    std::optional<QString> outhospTime;
    std::optional<QString> patientName;
    std::optional<QString> doctorName;
    std::optional<OraPatientProfile> profile;
    std::optional<qint64> inquiryCount;
    std::optional<qint64> recordCount;

    QString type() const override;
    QString time() const override;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OraPatientVisit fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
