#include "models/agent/plan/plan_stats.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kPlanStatsFields = json::fields<PlanStats>(
    "PlanStats", json::field("totalAssessments", &PlanStats::totalAssessments),
    json::field("totalInterventions", &PlanStats::totalInterventions),
    json::field("fromLibraryCount", &PlanStats::fromLibraryCount),
    json::field("aiGeneratedCount", &PlanStats::aiGeneratedCount),
    json::field("totalMinutes", &PlanStats::totalMinutes));

PlanStats PlanStats::fromJson(const framework::Json& j) { return kPlanStatsFields.decode(j); }

framework::Json PlanStats::toJson() const { return kPlanStatsFields.encode(*this); }

QString PlanStats::totalHoursLabel() const {
    const qint64 minutes = totalMinutes.value_or(0);
    if (minutes < 60) return QString::number(minutes) + QStringLiteral(" 分钟");
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0) return QString::number(hours) + QStringLiteral(" 小时");
    return QString::number(hours) + QStringLiteral(" 小时 ") + QString::number(rest) +
           QStringLiteral(" 分钟");
}

}  // namespace models
