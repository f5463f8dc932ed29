#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/hospital/torvanel/ora_timeline_record.h"

namespace models {

// A diagnosis entry; diagnosisType 2 is on admission, 3 at discharge.
struct OraPatientDiagnosis final : public OraTimelineRecord {
    framework::Json id;  // kept as sent: a number or a text
    std::optional<qint64> inhospNo;
    std::optional<QString> patIdNo;
    std::optional<QString> patientNo;
    std::optional<QString> outhospNo;
    std::optional<qint64> visitType;
    std::optional<QString> deptCode;
    std::optional<qint64> diagnosisType;
    std::optional<QString> diagnosisCode;
    std::optional<QString> diagnosisName;
    std::optional<qint64> serialNo;
    std::optional<QString> recordDoctor;
    std::optional<QString> doctorEmpi;
    std::optional<QString> diagnosisTime;

    QString type() const override;
    QString time() const override;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OraPatientDiagnosis fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
