#pragma once

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

// The small drawings the markdown layout places: rules, image placeholders, source badges and
// the controls of radio and checkbox rows. Colours of the placeholders and controls come from
// the installed application theme each time they paint (AppTheme::tokens). Any one thread at a
// time per painter.
namespace widgets {

// A panel with rounded corners, drawn in up to three steps: its fill, a clip to its shape for
// what is drawn inside it, and its 1 pixel border, drawn last. Inside `clip` (painter
// coordinates; empty: everywhere), when it spans the panel's width or lies inside its shape
// (insideRoundedPanel), the pixels are those of the whole panel, and its corners look the same at
// any height; outside it the fill, the clip and the border may be cut short or left out, so what
// paints there is left to the painter's own clip. The fill and the border leave the painter
// antialiasing.

// Fills the panel.
void fillRoundedPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                      const QRectF& clip = {});
// Clips the painter to the panel's shape, antialiased or not as the painter is.
void clipToRoundedPanel(QPainter& painter, const QRectF& rect, qreal radius,
                        const QRectF& clip = {});
// Fills the panel and clips the painter to it.
void beginRoundedPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                       const QRectF& clip = {});
// Whether `box` lies where the panel's shape covers every pixel whole: what paints only there
// paints the same pixels with the clip to the shape as without it. False for a panel narrower or
// shorter than two radii.
bool insideRoundedPanel(const QRectF& rect, qreal radius, const QRectF& box);
// Strokes the panel's border in `border`, as drawing the whole outline with a pen 1 wide does;
// leaves that pen and no brush set.
void strokeRoundedPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& border,
                        const QRectF& clip = {});

// A kit icon (framework::kitIconImage) drawn once per look in each thread: every paint of a code
// panel or callout shows one.
const QImage& markdownIcon(const QString& name, const QColor& color, int side, qreal dpr);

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
