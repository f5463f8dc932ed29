#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/hospital/torvanel/ora_timeline_record.h"

namespace models {

// An examination with its report; the id is -1 when the server sends none.
struct OraPatientExam final : public OraTimelineRecord {
    qint64 id = -1;
    std::optional<QString> patIdNo;
    std::optional<QString> patientNo;
    std::optional<qint64> inhospNo;
    std::optional<QString> outhospNo;
    std::optional<qint64> serialNo;
    std::optional<QString> examName;
    std::optional<QString> examReport;
    std::optional<QString> examTime;
    std::optional<QString> recordDoctor;
    std::optional<QString> see;

    QString type() const override;
    QString time() const override;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OraPatientExam fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
