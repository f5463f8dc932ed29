#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

#include "solution/core/quality_input_summary.h"
#include "solution/core/solution_runtime.h"
#include "solution/ui/solution_palette.h"

class QWidget;

namespace solution {

// How the quality centre shows a status, a derived risk or an issue severity.
struct QualityLook {
    QString label;
    QColor color;

    bool operator==(const QualityLook&) const = default;
};
QualityLook qualityStatusLook(const SolutionPalette& palette, QualityStatus status);
QualityLook qualityRiskLook(const SolutionPalette& palette, QualityRiskLevel risk);
QualityLook qualitySeverityLook(const SolutionPalette& palette, QualitySeverity severity);
QString qualityScopeLabel(QualityScope scope);

// From the issues alone: a blocking one is high, else a warning is medium, else low.
QualityRiskLevel deriveQualityRisk(const QualityAssessment& assessment);

// The description of a known rule code; any other code describes itself.
QString qualityRuleDescription(const QString& ruleCode);

// The selected assessment's detail, built anew at every redraw; with `handle`, its last section
// offers the handling and runs `handle` for it.
QWidget* solutionQualityDetail(const QualityAssessment& assessment, QWidget* parent,
                               std::function<void()> handle = {});

}  // namespace solution
