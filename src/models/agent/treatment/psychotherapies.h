#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/treatment/psychotherapy.h"

namespace models {

// Suggested psychotherapies (output "PSYCHOTHERAPIES").
struct Psychotherapies {
    QList<Psychotherapy> psychotherapies;

    bool isNotEmpty() const { return !psychotherapies.isEmpty(); }
    // The width of one item card in `width` (see cardWidth); not clamped.
    double calculateWidth(double width) const;

    static Psychotherapies fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const Psychotherapies&) const = default;
};

}  // namespace models
