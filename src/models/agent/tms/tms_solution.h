#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One TMS treatment scheme; every stimulation parameter is free text as the agent wrote it.
struct TmsSolution {
    QString treatmentGoal;
    std::optional<QString> target;
    std::optional<QString> energy;
    std::optional<QString> frequency;
    std::optional<QString> pulseDuration;
    std::optional<QString> pulseInterval;
    std::optional<QString> pulsesPerTreatment;
    std::optional<QString> contraindications;
    QList<QString> references;
    std::optional<QString> schemeDescription;
    std::optional<QString> courseDescription;
    std::optional<QString> scopeDescription;
    std::optional<QString> operatingInstructions;
    std::optional<QString> treatmentPlan;
    std::optional<QString> courseSettings;
    std::optional<QString> treatmentTime;

    static TmsSolution fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TmsSolution&) const = default;
};

}  // namespace models
