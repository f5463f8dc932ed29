#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/treatment/drug_prescription.h"

namespace models {

// Suggested drugs (output "DRUGS").
struct DrugPrescriptions {
    QList<DrugPrescription> prescriptions;

    bool isNotEmpty() const { return !prescriptions.isEmpty(); }
    // The width of one item card in `width` (see cardWidth); not clamped.
    double calculateWidth(double width) const;

    static DrugPrescriptions fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const DrugPrescriptions&) const = default;
};

}  // namespace models
