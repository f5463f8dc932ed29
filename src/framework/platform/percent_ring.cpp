#include "framework/platform/percent_ring.h"

#include <QPainter>

namespace framework {

PercentRing::PercentRing(double radius, double lineWidth, QWidget* parent)
    : QWidget(parent), _radius(radius), _lineWidth(lineWidth) {
    setFixedSize(sizeHint());
}

void PercentRing::setPercent(double percent) {
    _percent = qBound(0.0, percent, 1.0);
    update();
}

void PercentRing::setColors(QColor background, QColor progress) {
    _background = background;
    _progress = progress;
    update();
}

void PercentRing::setRoundCap(bool round) {
    _roundCap = round;
    update();
}

QSize PercentRing::sizeHint() const {
    const int side = qCeil(_radius * 2 + _lineWidth);
    return {side, side};
}

void PercentRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QRectF ring(centre.x() - _radius, centre.y() - _radius, _radius * 2, _radius * 2);
    QPen pen(_background, _lineWidth);
    painter.setPen(pen);
    painter.drawEllipse(ring);
    if (_percent <= 0) return;
    pen.setColor(_progress);
    pen.setCapStyle(_roundCap ? Qt::RoundCap : Qt::FlatCap);
    painter.setPen(pen);
    // Qt angles are in 1/16 degree, counter-clockwise from three o'clock.
    painter.drawArc(ring, 90 * 16, -qRound(_percent * 360 * 16));
}

}  // namespace framework
