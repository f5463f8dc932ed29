#pragma once

#include <memory>

#include "widgets/markdown/markdown_flow.h"

namespace widgets {

// A pipe table at the full width: equal columns, a header row, striped body rows (the
// alignment line is never shown), cells with inline markdown aligned by their column.
std::unique_ptr<MarkdownBox> layoutTable(const InlineSpan& span, qreal width,
                                         MarkdownLayoutContext& context);

}  // namespace widgets
