#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One medication taken; every value is a text as sent.
struct HisDrugItem {
    QString name;
    std::optional<QString> datetime;
    std::optional<QString> amount;
    std::optional<QString> frequency;

    static HisDrugItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HisDrugItem&) const = default;
};

}  // namespace models
