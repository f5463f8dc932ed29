#pragma once

#include <optional>

#include "framework/theme/text_style.h"

namespace widgets {

// The settings that travel down a generation: the style of plain text at this level.
struct GptMarkdownConfig {
    framework::TextStyle style;

    GptMarkdownConfig copyWith(const std::optional<framework::TextStyle>& newStyle = {}) const {
        return {newStyle.value_or(style)};
    }
    // The same for a style at hand, copied once.
    GptMarkdownConfig copyWith(framework::TextStyle newStyle) const {
        return {std::move(newStyle)};
    }
};

}  // namespace widgets
