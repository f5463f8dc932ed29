#pragma once

#include <QLoggingCategory>

namespace widgets {

// The markdown view's formulas and diagrams.
Q_DECLARE_LOGGING_CATEGORY(lcMarkdownCustom)

}  // namespace widgets
