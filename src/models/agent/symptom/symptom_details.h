#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/symptom/symptom_detail.h"

namespace models {

// The symptoms found (output "SYMPTOMS").
struct SymptomDetails {
    QList<SymptomDetail> details;

    bool isNotEmpty() const { return !details.isEmpty(); }
    // The width of one symptom card in `width`: width − 150 for no or one entry, else the larger of
    // (width − 150) / (n − 1) and 150. Not clamped: the card clamps.
    double calculateWidth(double width) const;

    static SymptomDetails fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const SymptomDetails&) const = default;
};

}  // namespace models
