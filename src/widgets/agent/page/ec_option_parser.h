#pragma once

#include <QString>
#include <optional>

#include "models/charts/chart_option.h"

namespace widgets {

// Turns an agent's chart option text (an ECharts-shaped JSON object) into a chart description:
// the labels of an "xAxis" object's "data" as texts, and per "series" element its "data" as
// numbers (a text that parses as a number counts, anything else 0), "type" ("line" when
// absent), "name" and its position as the colour index. None for an absent or empty text, text
// that is not a JSON object, a value of the wrong kind, a text over 1 MB, more than 5,000 labels
// or more than 200 series (a warning names the size). Never throws.
std::optional<models::ChartOption> _parseEcOption(const std::optional<QString>& text);

inline constexpr qsizetype kMaxEcOptionBytes = 1 << 20;
inline constexpr qsizetype kMaxEcOptionLabels = 5000;
inline constexpr qsizetype kMaxEcOptionSeries = 200;

}  // namespace widgets
