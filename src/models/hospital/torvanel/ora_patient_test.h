#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/hospital/torvanel/ora_timeline_record.h"

namespace models {

// A laboratory test. Its Markdown detail is fetched separately by testId and set by the owner.
struct OraPatientTest final : public OraTimelineRecord {
    framework::Json id;  // kept as sent: a number or a text
    std::optional<QString> patIdNo;
    std::optional<QString> patientNo;
    std::optional<qint64> inhospNo;
    std::optional<QString> outhospNo;
    std::optional<qint64> serialNo;
    std::optional<QString> testId;
    std::optional<QString> testName;
    std::optional<QString> testType;
    std::optional<qint64> testStatus;
    std::optional<QString> colTime;
    std::optional<QString> recTime;
    std::optional<QString> repTime;
    std::optional<QString> recordDoctor;
    QString testDetail;  // not in JSON

    QString type() const override;
    QString time() const override;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OraPatientTest fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
