#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/treatment/physical_therapy.h"

namespace models {

// Suggested physical therapies (output "PHYSICAL").
struct PhysicalTherapies {
    QList<PhysicalTherapy> therapies;

    bool isNotEmpty() const { return !therapies.isEmpty(); }
    // The width of one item card in `width` (see cardWidth); not clamped.
    double calculateWidth(double width) const;

    static PhysicalTherapies fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const PhysicalTherapies&) const = default;
};

}  // namespace models
