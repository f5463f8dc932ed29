#include "solution/ui/solution_input_style.h"

#include "framework/theme/app_theme.h"

namespace solution {

QString solutionInputStyle(const QColor& accent) {
    const auto& tokens = framework::AppTheme::tokens();
    return QStringLiteral(
               "QLineEdit, QPlainTextEdit { background: %1; border: 1px solid %2; "
               "border-radius: 8px; padding: 6px 8px; }"
               "QLineEdit:focus, QPlainTextEdit:focus { border-color: %3; }")
        .arg(tokens.scheme.surfaceContainerLowest.name(), tokens.scheme.outlineVariant.name(),
             accent.name());
}

}  // namespace solution
