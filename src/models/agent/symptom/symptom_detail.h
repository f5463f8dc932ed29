#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One symptom found.
struct SymptomDetail {
    QString name;
    std::optional<QString> severity;
    std::optional<QString> onset;
    std::optional<QString> duration;

    static SymptomDetail fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const SymptomDetail&) const = default;
};

}  // namespace models
