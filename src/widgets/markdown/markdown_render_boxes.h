#pragma once

#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;
class QPainterPath;

// The small drawings the markdown layout places: rules, image placeholders, source badges and
// the controls of radio and checkbox rows. Colours of the placeholders and controls come from
// the installed application theme each time they paint. UI thread.
namespace widgets {

// Fills a panel with rounded corners and clips the painter to it; returns its whole outline, for
// the border drawn last. Inside `clip` (painter coordinates; empty: everywhere) the pixels are
// those of the whole panel, and its corners look the same at any height; outside it the fill
// and the clip may be cut short, so what paints there is left to the painter's own clip.
QPainterPath beginRoundedPanel(QPainter& painter, const QRectF& rect, qreal radius,
                               const QColor& fill, const QRectF& clip = {});

// A rule: its height is the vertical insets plus the thickness; nothing is painted when the
// width left between the horizontal insets, or the thickness, is not positive.
qreal dividerHeight(qreal thickness, const QMarginsF& insets);
void paintDivider(QPainter& painter, const QRectF& rect, const QColor& color, qreal thickness,
                  const QMarginsF& insets);

// The box of an image: the alternative text's width and height where given (the width at most
// `available`), else the picture's own size once known; before that a square whose side is the
// smaller of the bounded sides (`available` when no size is given).
QSizeF imageBoxSize(std::optional<int> width, std::optional<int> height, qreal available,
                    std::optional<QSizeF> picture);
// The loading placeholder: a progress bar 5 high along the bottom edge (progress 0..1) under
// the picture glyph; the error placeholder: the broken-picture glyph. Both glyphs are at most
// 35 pixels.
void paintImageLoading(QPainter& painter, const QRectF& rect, double progress);
void paintImageError(QPainter& painter, const QRectF& rect);

// A numbered source badge: a 20 x 20 circle inset 2, with the number scaled down to fit.
constexpr qreal sourceBadgeSide = 24;
void paintSourceBadge(QPainter& painter, const QRectF& rect, const QString& number);

// Radio and checkbox controls, shown selected or ticked by `value`. They do not react to taps.
constexpr qreal choiceControlSide = 18;
void paintRadioControl(QPainter& painter, const QRectF& rect, bool value);
void paintCheckControl(QPainter& painter, const QRectF& rect, bool value);

}  // namespace widgets
