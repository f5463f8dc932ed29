#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One suggested physical therapy.
struct PhysicalTherapy {
    QString name;
    std::optional<QString> params;
    std::optional<QString> frequency;
    std::optional<QString> duration;
    std::optional<QString> instructions;
    std::optional<QString> description;
    std::optional<QString> notes;
    QList<QString> references;

    static PhysicalTherapy fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const PhysicalTherapy&) const = default;
};

}  // namespace models
