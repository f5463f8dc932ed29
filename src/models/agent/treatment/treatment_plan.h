#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/treatment/treatment_phase.h"

namespace models {

// A phased treatment plan (output "TREAT_PLAN").
struct TreatmentPlan {
    QList<TreatmentPhase> phases;

    bool isNotEmpty() const { return !phases.isEmpty(); }
    // The width of one item card in `width` (see cardWidth); not clamped.
    double calculateWidth(double width) const;

    static TreatmentPlan fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TreatmentPlan&) const = default;
};

}  // namespace models
