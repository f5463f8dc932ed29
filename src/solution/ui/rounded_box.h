#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace solution {

// A box with rounded corners, as `drawRoundedRect` paints it antialiased over the rectangle
// inset by half a pixel: `fill` inside, a `borderWidth` line of `border` along the edge (none
// when `border` is invalid). The corners come from a small picture drawn once per look and
// kept in QPixmapCache; the edges and the inside are stretched from it, so a card costs a few
// blits instead of a path fill and stroke. GUI thread.
void paintRoundedBox(QPainter& painter, const QRect& rect, int radius, const QColor& fill,
                     const QColor& border, qreal borderWidth = 1);

}  // namespace solution
