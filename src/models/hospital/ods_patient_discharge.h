#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One discharge summary of the operational layer.
struct OdsPatientDischarge {
    qint64 id = 0;
    QString empi;
    qint64 age = 0;
    std::optional<QString> dept;
    std::optional<QString> serialNumber;
    std::optional<QString> process;
    std::optional<QString> efficacy;
    std::optional<QString> admiDiagnosis;
    std::optional<QString> discDiagnosis;
    std::optional<QString> admiStatus;
    std::optional<QString> discStatus;
    std::optional<QString> discOrders;
    std::optional<qint64> recordTime;

    // Inline Markdown sections, ending with the record time and a line feed.
    QString formatText() const;
    // "yyyy-MM-dd HH:mm" in local time, "/" without a time.
    QString recordTimeStr() const;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OdsPatientDischarge fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
