#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// The totals of a plan; every count is null when the agent left it out.
struct PlanStats {
    std::optional<qint64> totalAssessments;
    std::optional<qint64> totalInterventions;
    std::optional<qint64> fromLibraryCount;
    std::optional<qint64> aiGeneratedCount;
    std::optional<qint64> totalMinutes;

    // The total time as a label: "45 分钟", "2 小时", "1 小时 30 分钟" (absent minutes count as 0).
    QString totalHoursLabel() const;

    static PlanStats fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const PlanStats&) const = default;
};

}  // namespace models
