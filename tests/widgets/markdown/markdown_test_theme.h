#pragma once

#include <QImage>
#include <QObject>
#include <QtGlobal>

#include "widgets/markdown/gpt_markdown_theme_data.h"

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

// What a host shows of a layout that repaints only what the layout asks for: after each change
// the regions it names are painted again on white over the earlier picture, a whole repaint
// paints everything. The picture is as wide as the layout and as tall as renderedLayout's.
class RepaintedLayout {
public:
    explicit RepaintedLayout(const widgets::MarkdownLayout& layout);
    const QImage& image() const { return _image; }

private:
    void paint(const QRect& region);
    const widgets::MarkdownLayout& _layout;
    QImage _image;
    QObject _connections;
};
