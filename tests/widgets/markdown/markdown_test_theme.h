#pragma once

#include <QImage>
#include <QObject>
#include <QtGlobal>

#include "widgets/markdown/gpt_markdown_theme_data.h"
#include "widgets/markdown/markdown_object_renderer.h"

namespace widgets {
class MarkdownLayout;
}

// A formula or diagram drawn as a box of one colour, its baseline at its bottom.
class SolidMarkdownObject final : public widgets::MarkdownObject {
public:
    SolidMarkdownObject(QSizeF size, QColor color) : _size(size), _color(color) {}
    QSizeF size() const override { return _size; }
    qreal baseline() const override { return _size.height(); }
    void paint(QPainter& painter, const QRectF& rect) const override;

private:
    QSizeF _size;
    QColor _color;
};

// The pixels of rows [from, to) that are more than `levels` apart in some colour channel, or of
// another alpha, in two pictures of the same size.
int unlikePixels(const QImage& a, const QImage& b, int from, int to, int levels);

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
