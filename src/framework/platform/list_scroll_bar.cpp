#include "framework/platform/list_scroll_bar.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QRgb>
#include <QStyle>
#include <QStyleOptionSlider>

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

bool ListScrollBar::drawsRestAlike() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // A transient bar fades and flashes with its value.
    if (style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this)) return false;
    option.subControls = QStyle::SubControls(QStyle::SC_All) & ~QStyle::SC_ScrollBarSlider;
    option.minimum = 0;
    option.maximum = 2;
    option.pageStep = 1;
    const auto draw = [&](int position) {
        option.sliderPosition = option.sliderValue = position;
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        painter.end();
        return image;
    };
    const QImage atStart = draw(option.minimum);
    return opaque(atStart) && atStart == draw(option.maximum);
}

bool ListScrollBar::restStaysPut() {
    const Probed now{size(), orientation(), layoutDirection(), isEnabled()};
    if (_probed != now) {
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
    QScrollBar::paintEvent(event);
}

void ListScrollBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        _probed.reset();
    QScrollBar::changeEvent(event);
}

}  // namespace framework
