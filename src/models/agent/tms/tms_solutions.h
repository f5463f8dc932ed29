#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/tms/tms_solution.h"

namespace models {

// TMS treatment schemes (output "TMS_SOLUTIONS").
struct TmsSolutions {
    QList<TmsSolution> solutions;

    bool isNotEmpty() const { return !solutions.isEmpty(); }
    bool onlyOne() const { return solutions.size() == 1; }
    // The width of one item card in `width` (see cardWidth); not clamped.
    double calculateWidth(double width) const;

    static TmsSolutions fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TmsSolutions&) const = default;
};

}  // namespace models
