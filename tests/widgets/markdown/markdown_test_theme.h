#pragma once

#include "widgets/markdown/gpt_markdown_theme_data.h"

class QImage;
namespace widgets {
class MarkdownLayout;
}

// The light palette the rendering tests use, whatever theme is installed.
const widgets::GptMarkdownThemeData& lightMarkdownTheme();

// The layout painted on white at its width and height.
QImage renderedLayout(const widgets::MarkdownLayout& layout);
