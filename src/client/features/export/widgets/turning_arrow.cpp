#include "client/features/export/widgets/turning_arrow.h"

#include <QPainter>

namespace client {

TurningArrow::TurningArrow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    _turn.setDuration(300);
    _turn.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _angle = value.toDouble();
        update();
    });
}

void TurningArrow::setUp(bool up) {
    if (_up == up) return;
    _up = up;
    _turn.stop();
    _turn.setStartValue(_angle);
    _turn.setEndValue(up ? 0.0 : 180.0);
    _turn.start();
}

void TurningArrow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(_angle);
    p.setPen(QPen(palette().color(QPalette::ButtonText), 1.6, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(-4, 2), QPointF(0, -2), QPointF(4, 2)}));
}

}  // namespace client
