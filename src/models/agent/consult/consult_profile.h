#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// The client's profile; age is a text.
struct ConsultProfile {
    std::optional<QString> name;
    std::optional<QString> gender;
    std::optional<QString> age;
    std::optional<QString> occupation;
    std::optional<QString> education;
    std::optional<QString> maritalStatus;
    std::optional<QString> culturalBackground;
    std::optional<QString> medication;
    std::optional<QString> treatmentHistory;

    static ConsultProfile fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ConsultProfile&) const = default;
};

}  // namespace models
