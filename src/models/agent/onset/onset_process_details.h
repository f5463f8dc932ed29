#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/onset/onset_process.h"

namespace models {

// The onset and course of a complaint (output "ONSET").
struct OnsetProcessDetails {
    QList<OnsetProcess> details;

    bool isNotEmpty() const { return !details.isEmpty(); }
    // The width of one entry card in `width`: width − 110 for no or one entry, else the larger of
    // (width − 110) / (n − 1) and 400. Not clamped: a width below 110 gives a negative result.
    double calculateWidth(double width) const;

    static OnsetProcessDetails fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const OnsetProcessDetails&) const = default;
};

}  // namespace models
