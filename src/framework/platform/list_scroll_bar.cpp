#include "framework/platform/list_scroll_bar.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QRgb>
#include <QStyle>
#include <QStyleOptionSlider>
#include <utility>

namespace framework {

namespace {

// Styles draw the handle's frame up to a pixel outside its rectangle (Fusion's starts one pixel
// before it), and its pen, scaled by a device pixel ratio above 1, reaches half a pixel further.
constexpr int kHandleMargin = 2;

// QScrollBar paints over what it showed before (it claims opaque paint events): where a style
// leaves a pixel see-through, what the bar shows depends on how often the pixel was painted.
bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255) return false;
    }
    return true;
}

constexpr QStyle::SubControl kArrows[] = {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine};

// `parts` of the bar as `option` has it, on a see-through picture at the ratio.
QImage drawParts(const QStyle& style, QStyleOptionSlider option, QStyle::SubControls parts,
                 QSize size, qreal ratio, const QWidget* widget) {
    option.subControls = parts;
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, widget);
    return image;
}

// The bar over the pictures of all but the handle (`rest`) and of what the style draws before
// it (`under`): the handle, and where its rows meet an arrow, the arrow again over it (from
// `under`, a margin around the arrow for its frame), as the style draws them in that order.
void drawOverRest(const QStyle& style, QStyleOptionSlider option, QPainter& painter,
                  const QImage& rest, const QImage& under, const QRect& handleBand,
                  const QWidget* widget) {
    const qreal ratio = rest.devicePixelRatio();
    painter.drawImage(0, 0, rest);
    QList<std::pair<QStyle::SubControl, QRect>> met;
    for (const QStyle::SubControl arrow : kArrows) {
        const QRect at =
            style.subControlRect(QStyle::CC_ScrollBar, &option, arrow, widget)
                .adjusted(-kHandleMargin, -kHandleMargin, kHandleMargin, kHandleMargin) &
            option.rect;
        if (!at.intersects(handleBand)) continue;
        met.append({arrow, at});
        painter.drawImage(at, under,
                          QRectF(QPointF(at.topLeft()) * ratio, QSizeF(at.size()) * ratio));
    }
    option.subControls = QStyle::SC_ScrollBarSlider;
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, widget);
    for (const auto& [arrow, at] : met) {
        painter.save();
        painter.setClipRect(at, Qt::IntersectClip);
        option.subControls = arrow;
        style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, widget);
        painter.restore();
    }
}

constexpr QStyle::SubControls kRest =
    QStyle::SubControls(QStyle::SC_All) & ~QStyle::SC_ScrollBarSlider;
constexpr QStyle::SubControls kUnder =
    kRest & ~QStyle::SC_ScrollBarSubLine & ~QStyle::SC_ScrollBarAddLine;

}  // namespace

ListScrollBar::ListScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

ListScrollBar::Look ListScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Styles draw an empty range as disabled.
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        option.minimum == option.maximum};
}

QRect ListScrollBar::band(const QRect& handle) const {
    if (orientation() == Qt::Vertical)
        return {0, handle.top() - kHandleMargin, width(), handle.height() + 2 * kHandleMargin};
    return {handle.left() - kHandleMargin, 0, handle.width() + 2 * kHandleMargin, height()};
}

bool ListScrollBar::drawsRestAlike() {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // A transient bar fades and flashes with its value.
    if (style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this)) return false;
    option.minimum = 0;
    option.maximum = 2;
    option.pageStep = 1;
    const qreal ratio = devicePixelRatioF();
    const auto at = [&](int position) {
        QStyleOptionSlider placed = option;
        placed.sliderPosition = placed.sliderValue = position;
        return placed;
    };
    const QImage rest = drawParts(*style(), at(0), kRest, size(), ratio, this);
    if (!opaque(rest) || rest != drawParts(*style(), at(2), kRest, size(), ratio, this))
        return false;
    _handleOverRest = drawsHandleOverRest(rest);
    return true;
}

bool ListScrollBar::drawsHandleOverRest(const QImage& rest) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.minimum = 0;
    option.maximum = 2;
    option.pageStep = 1;
    const qreal ratio = devicePixelRatioF();
    const auto at = [&](int position) {
        QStyleOptionSlider placed = option;
        placed.sliderPosition = placed.sliderValue = position;
        return placed;
    };
    // The handle over the pictures where it comes closest to the arrows, as drawn in one go.
    const QImage under = drawParts(*style(), at(0), kUnder, size(), ratio, this);
    for (const int position : {0, 2}) {
        const QStyleOptionSlider placed = at(position);
        const QRect handle = style()->subControlRect(QStyle::CC_ScrollBar, &placed,
                                                     QStyle::SC_ScrollBarSlider, this);
        QImage composed = rest.copy();
        QPainter painter(&composed);
        drawOverRest(*style(), placed, painter, rest, under, band(handle), this);
        painter.end();
        if (composed != drawParts(*style(), placed, QStyle::SC_All, size(), ratio, this))
            return false;
    }
    return true;
}

bool ListScrollBar::restStaysPut() {
    const Probed now{size(), devicePixelRatioF(), orientation(), layoutDirection(), isEnabled()};
    if (_probed != now) {
        _handleOverRest = false;
        _restStaysPut = drawsRestAlike();
        _probed = now;
    }
    return _restStaysPut;
}

void ListScrollBar::sliderChange(SliderChange change) {
    if (_painted && isVisible()) {
        const Look now = look();
        if (now == *_painted) return;
        // A new orientation or an empty range changes all of the bar.
        if (change != SliderOrientationChange && now.empty == _painted->empty && restStaysPut()) {
            // Instead of the base class's update of the whole bar.
            update(QRegion(band(_painted->handle)) + band(now.handle));
            return;
        }
    }
    QScrollBar::sliderChange(change);
}

void ListScrollBar::paintEvent(QPaintEvent* event) {
    _painted = look();
    if (!paintOverRest()) QScrollBar::paintEvent(event);
}

bool ListScrollBar::paintOverRest() {
    // Under the mouse the style draws a hovered or pressed part, which the option here lacks.
    // A ratio with a fraction would scale the pictures.
    const qreal ratio = devicePixelRatioF();
    if (underMouse() || _pressed || isSliderDown() || ratio != qRound(ratio) || !restStaysPut() ||
        !_handleOverRest)
        return false;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const Rest now{size(),
                   ratio,
                   option.state,
                   option.palette.cacheKey(),
                   option.orientation,
                   option.direction,
                   option.minimum == option.maximum};
    if (_rest != now) {
        _restPicture = drawParts(*style(), option, kRest, size(), ratio, this);
        _underPicture = drawParts(*style(), option, kUnder, size(), ratio, this);
        _rest = now;
    }
    QPainter painter(this);
    drawOverRest(*style(), option, painter, _restPicture, _underPicture,
                 band(_painted ? _painted->handle : look().handle), this);
    return true;
}

void ListScrollBar::mousePressEvent(QMouseEvent* event) {
    _pressed = true;
    QScrollBar::mousePressEvent(event);
}

void ListScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    _pressed = false;
    QScrollBar::mouseReleaseEvent(event);
}

void ListScrollBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
        _probed.reset();
        _rest.reset();
    }
    QScrollBar::changeEvent(event);
}

}  // namespace framework
