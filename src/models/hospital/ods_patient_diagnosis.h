#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One diagnosis of a patient in the operational layer.
struct OdsPatientDiagnosis {
    qint64 id = 0;
    QString empi;
    std::optional<QString> gender;
    qint64 age = 0;
    std::optional<QString> visitType;
    std::optional<QString> type;
    std::optional<QString> code;
    std::optional<QString> name;
    std::optional<QString> dept;
    std::optional<QString> serialNumber;
    std::optional<qint64> datetime;

    // The local date "yyyy-MM-dd", "" without a time.
    QString datetimeStr() const;
    // Purple when the type names an admission diagnosis, else green for a discharge diagnosis,
    // else grey.
    QColor nameColor() const;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OdsPatientDiagnosis fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
