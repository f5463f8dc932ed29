#include "chat/widgets/card/sub_widgets/card_range_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "chat/widgets/card/sub_widgets/card_slider_input.h"
#include "framework/constants/app_colors.h"

namespace chat {

namespace {
constexpr double kTrackInset = 14;
}

CardRangeSlider::CardRangeSlider(double min, double max, double start, double end,
                                 std::function<void(double, double)> onChanged, QWidget* parent,
                                 std::function<QString(double)> endText)
    : QWidget(parent),
      _min(min),
      _max(max),
      _start(start),
      _end(end),
      _onChanged(std::move(onChanged)),
      _endText(endText ? std::move(endText) : &CardSliderInput::valueLabel) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(56);
}

void CardRangeSlider::setRange(double start, double end) {
    _start = start;
    _end = end;
    update();
}

double CardRangeSlider::xOf(double value) const {
    const double span = _max - _min;
    const double f = span > 0 ? std::clamp((value - _min) / span, 0.0, 1.0) : 0;
    return kTrackInset + f * (width() - 2 * kTrackInset);
}

double CardRangeSlider::valueAt(double x) const {
    const double f =
        std::clamp((x - kTrackInset) / std::max(1.0, width() - 2 * kTrackInset), 0.0, 1.0);
    return _min + f * (_max - _min);
}

void CardRangeSlider::move(bool first, double value) {
    value = std::clamp(value, _min, _max);
    if (first) {
        _start = std::min(value, _end);
    } else {
        _end = std::max(value, _start);
    }
    update();
    if (_onChanged) _onChanged(_start, _end);
}

void CardRangeSlider::mousePressEvent(QMouseEvent* event) {
    const double x = event->position().x();
    _dragFirst = std::abs(x - xOf(_start)) <= std::abs(x - xOf(_end));
    if (_start == _end) _dragFirst = x < xOf(_start);
    _focusFirst = _dragFirst;
    move(_dragFirst, valueAt(x));
}

void CardRangeSlider::mouseMoveEvent(QMouseEvent* event) {
    move(_dragFirst, valueAt(event->position().x()));
}

void CardRangeSlider::keyPressEvent(QKeyEvent* event) {
    const double step = (_max - _min) / 100;
    const double at = _focusFirst ? _start : _end;
    if (event->key() == Qt::Key_Left) {
        move(_focusFirst, at - step);
    } else if (event->key() == Qt::Key_Right) {
        move(_focusFirst, at + step);
    } else {
        QWidget::keyPressEvent(event);
    }
}

bool CardRangeSlider::focusNextPrevChild(bool next) {
    // Tab goes from the first handle to the second before it leaves the slider.
    if (hasFocus() && next && _focusFirst) {
        _focusFirst = false;
        update();
        return true;
    }
    _focusFirst = true;
    return QWidget::focusNextPrevChild(next);
}

void CardRangeSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cy = 18;
    const QColor main = framework::AppColors::mainColor();
    p.setPen(QPen(QColor(0x90, 0xA4, 0xAE), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(kTrackInset, cy), QPointF(width() - kTrackInset, cy));
    p.setPen(QPen(main, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(xOf(_start), cy), QPointF(xOf(_end), cy));
    for (const bool first : {true, false}) {
        const double x = xOf(first ? _start : _end);
        p.setPen(hasFocus() && first == _focusFirst ? QPen(Qt::black, 2) : Qt::NoPen);
        p.setBrush(main);
        p.drawEllipse(QPointF(x, cy), 10, 10);
    }
    p.setPen(QColor(0, 0, 0, 138));
    p.drawText(QRectF(0, 34, width() / 2.0, 20), Qt::AlignLeft | Qt::AlignVCenter, _endText(_min));
    p.drawText(QRectF(width() / 2.0, 34, width() / 2.0, 20), Qt::AlignRight | Qt::AlignVCenter,
               _endText(_max));
}

}  // namespace chat
