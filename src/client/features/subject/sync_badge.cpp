#include "client/features/subject/sync_badge.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace client {

namespace {
const QColor kBlue(0x43, 0x8A, 0xFF);

// An arrow head at angle `degrees` on the circle of `radius` about `centre`, pointing along
// the turn (clockwise on screen).
QPolygonF arrowHead(QPointF centre, double radius, double degrees, double size) {
    const double a = qDegreesToRadians(degrees);
    const QPointF tip = centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
    // The tangent of a clockwise turn, and the normal outwards.
    const QPointF along(std::sin(a), std::cos(a));
    const QPointF out(std::cos(a), -std::sin(a));
    return QPolygonF({tip + along * size, tip + out * (size * 0.8), tip - out * (size * 0.8)});
}
}  // namespace

SyncBadge::SyncBadge(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("previewBadge"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    _animation.setDuration(kTurnMs);
    _animation.setLoopCount(-1);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _phase = v.toDouble();
        update();
    });
}

void SyncBadge::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    _animation.start();
}

void SyncBadge::hideEvent(QHideEvent* event) {
    _animation.stop();
    QAbstractButton::hideEvent(event);
}

void SyncBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPointF centre = box.center();
    const double radius = box.width() / 2;
    // The pulse: a ring that grows from the arrows' circle to the edge and fades.
    QColor pulse = kBlue.lighter(160);
    pulse.setAlphaF(1.0 - _phase);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(box);
    p.setPen(QPen(pulse, 1.2));
    p.setBrush(Qt::NoBrush);
    const double ring = radius * (0.55 + 0.4 * _phase);
    p.drawEllipse(centre, ring, ring);
    // Two arcs of 120 degrees, half a turn apart, each with its head.
    const double arc = radius * 0.5;
    const double start = -360.0 * _phase;
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::white);
    for (const double offset : {0.0, 180.0}) {
        const double from = start + offset;
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(centre.x() - arc, centre.y() - arc, 2 * arc, 2 * arc), int(from * 16),
                  -120 * 16);
        p.setBrush(Qt::white);
        p.drawPolygon(arrowHead(centre, arc, from - 120, 2.2));
    }
}

}  // namespace client
