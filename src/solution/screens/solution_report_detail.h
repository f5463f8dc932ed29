#pragma once

#include <QColor>
#include <QString>

#include "solution/core/solution_runtime.h"
#include "solution/ui/solution_palette.h"

class QPlainTextEdit;
class QWidget;

namespace solution {

// How every place of the report screen shows a report status.
struct ReportStatusLook {
    QString label;
    QColor color;
};
ReportStatusLook reportStatusLook(const SolutionPalette& palette, ReportStatus status);

// The trimmed solution name, or a placeholder, and " v" before any version.
QString reportSolutionLabel(const SolutionReport& report);

// The selected report's detail, built anew at every redraw. `comment` is the screen's review
// comment field: placed in the panel under its label and outlined, enabled by the report's
// status, never cleared here.
QWidget* solutionReportDetail(const SolutionReport& report, QPlainTextEdit* comment,
                              QWidget* parent);

}  // namespace solution
