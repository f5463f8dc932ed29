#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// Crisis intervention, presenting issues, clinical judgment and treatment goals.
struct ConsultPlan {
    std::optional<QString> crisisIntervention;
    std::optional<QString> presentingIssues;
    std::optional<QString> clinicalJudgment;
    std::optional<QString> treatmentGoals;

    static ConsultPlan fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ConsultPlan&) const = default;
};

}  // namespace models
