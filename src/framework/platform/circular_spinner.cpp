#include "framework/platform/circular_spinner.h"

#include <QPainter>

#include "framework/theme/app_theme.h"

namespace framework {

CircularSpinner::CircularSpinner(int size, QColor color, QWidget* parent)
    : QWidget(parent), _color(color) {
    setFixedSize(size, size);
    _animation.setStartValue(0.0);
    _animation.setEndValue(360.0);
    _animation.setDuration(1200);
    _animation.setLoopCount(-1);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _angle = v.toDouble();
        update();
    });
}

void CircularSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = qMax(2.0, width() / 9.0);
    QPen pen(_color.isValid() ? _color : AppTheme::tokens().primaryColor, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    painter.drawArc(box, -qRound(_angle * 16), 270 * 16);
}

void CircularSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _animation.start();
}

void CircularSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _animation.stop();
}

}  // namespace framework
