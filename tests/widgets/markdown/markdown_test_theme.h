#pragma once

#include <QtGlobal>

#include "widgets/markdown/gpt_markdown_theme_data.h"

class QImage;
namespace widgets {
class MarkdownLayout;
}

// The light palette the rendering tests use, whatever theme is installed.
const widgets::GptMarkdownThemeData& lightMarkdownTheme();

// The layout painted on white at its width and height.
QImage renderedLayout(const widgets::MarkdownLayout& layout);

// Scrolls the layout's first code panel as far as it goes; returns how far that is (0 without a
// panel).
qreal scrolledToTheEnd(widgets::MarkdownLayout& layout);
