#include "framework/platform/bouncing_dots.h"

#include <QPainter>
#include <cmath>

namespace framework {

BouncingDots::BouncingDots(QColor color, int size, int periodMs, QWidget* parent)
    : QWidget(parent), _color(color), _size(size) {
    setFixedSize(size * 2, size);
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    _animation.setDuration(periodMs);
    _animation.setLoopCount(-1);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _phase = v.toDouble();
        update();
    });
}

double BouncingDots::lift(int dot) const {
    // Each dot bounces in its own third of the cycle, a sine arch from rest to rest.
    const double local = _phase * 3 - dot * 0.5;
    if (local < 0 || local > 1.5) return 0;
    return std::sin(local / 1.5 * M_PI);
}

void BouncingDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_color);
    const double diameter = _size / 4.0;
    const double gap = (width() - 3 * diameter) / 4;
    for (int i = 0; i < 3; ++i) {
        const double x = gap + i * (diameter + gap);
        const double rest = height() - diameter;
        const double y = rest - lift(i) * (height() - 2 * diameter);
        painter.drawEllipse(QRectF(x, y, diameter, diameter));
    }
}

void BouncingDots::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _animation.start();
}

void BouncingDots::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _animation.stop();
}

}  // namespace framework
