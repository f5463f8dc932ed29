#pragma once

#include <memory>

#include "widgets/markdown/markdown_flow.h"

namespace widgets {

// A fenced block: a titled code panel with a copy button, whose body scrolls horizontally and
// does not wrap; a closed mermaid fence is the renderer's diagram once it has one.
std::unique_ptr<MarkdownBox> layoutCodeBlock(const InlineSpan& span, qreal width,
                                             MarkdownLayoutContext& context);

}  // namespace widgets
