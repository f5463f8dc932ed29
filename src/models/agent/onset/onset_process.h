#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One episode of the onset and course of a complaint; the dates are texts as sent.
struct OnsetProcess {
    QString description;
    std::optional<QString> duration;
    std::optional<QString> severity;
    std::optional<QString> location;
    std::optional<QString> associatedSymptoms;
    std::optional<QString> aggravatingFactors;
    std::optional<QString> relievingFactors;
    std::optional<QString> previousEpisodes;
    std::optional<QString> familyHistory;
    std::optional<QString> socialHistory;
    std::optional<QString> medicationHistory;
    std::optional<QString> allergies;
    std::optional<QString> riskFactors;
    std::optional<QString> lifestyleFactors;
    std::optional<QString> diagnosticTests;
    std::optional<QString> treatmentHistory;
    std::optional<QString> followUpPlan;
    std::optional<QString> additionalNotes;
    std::optional<QString> onsetDate;
    std::optional<QString> recordDate;

    static OnsetProcess fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const OnsetProcess&) const = default;
};

}  // namespace models
