#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One diagnosis.
struct DiagnosisDetail {
    QString name;
    std::optional<QString> description;
    std::optional<QString> code;
    std::optional<QString> icd10Code;

    static DiagnosisDetail fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const DiagnosisDetail&) const = default;
};

}  // namespace models
