#include "widgets/input/circle_button.h"

#include <QPainter>

#include "framework/platform/kit_icon.h"

namespace widgets {

CircleButton::CircleButton(Look look, QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setLook(std::move(look));
}

void CircleButton::setLook(Look look) {
    if (look == _look) return;
    _look = std::move(look);
    setFixedSize(_look.diameter, _look.diameter);
    update();
}

QSize CircleButton::sizeHint() const { return {_look.diameter, _look.diameter}; }

bool CircleButton::hitButton(const QPoint& pos) const {
    const QPointF centre = QRectF(rect()).center();
    const QPointF d = QPointF(pos) - centre;
    const qreal r = _look.diameter / 2.0;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void CircleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal inset = _look.borderWidth / 2;
    const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(_look.borderWidth > 0 ? QPen(_look.border, _look.borderWidth) : QPen(Qt::NoPen));
    p.setBrush(_look.background);
    p.drawEllipse(circle);
    const QPixmap icon =
        framework::kitIconPixmap(_look.icon, _look.iconColor, _look.iconSize, devicePixelRatioF());
    const QPointF topLeft = QRectF(rect()).center() - QPointF(_look.iconSize, _look.iconSize) / 2;
    p.drawPixmap(topLeft, icon);
}

}  // namespace widgets
