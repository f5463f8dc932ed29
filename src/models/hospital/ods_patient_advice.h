#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One medical advice (order) of the operational layer.
struct OdsPatientAdvice {
    qint64 id = 0;
    QString empi;
    std::optional<QString> content;
    std::optional<qint64> type;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
    std::optional<qint64> recordTime;

    // "yyyy-MM-dd HH:mm" in local time, "/" without a time.
    QString startTimeStr() const;
    QString endTimeStr() const;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OdsPatientAdvice fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
