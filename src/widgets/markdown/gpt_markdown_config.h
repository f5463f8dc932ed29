#pragma once

#include <optional>

#include "widgets/markdown/span_style.h"

namespace widgets {

// The settings that travel down a generation: the style of plain text at this level.
struct GptMarkdownConfig {
    SpanStyle style;

    GptMarkdownConfig copyWith(std::optional<SpanStyle> newStyle = {}) const {
        return {newStyle ? std::move(*newStyle) : style};
    }
};

}  // namespace widgets
