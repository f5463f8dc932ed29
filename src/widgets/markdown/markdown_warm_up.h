#pragma once

#include "framework/theme/text_style.h"

namespace widgets {

// Does, once per process and style, the set-up that the first markdown text in `style` would
// otherwise do inside its first frame: compiles the dialect's patterns and loads the fonts of
// its headings, paragraphs, tables, quotes, lists and code with the fallback that draws Chinese
// text, by laying out a short text with one of each. Nothing is painted or shown. UI thread.
void warmUpMarkdown(const framework::TextStyle& style);

}  // namespace widgets
