#include "client/features/export/widgets/animated_tile.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "framework/platform/picker_keys.h"
#include "framework/theme/focus_ring_paint.h"
#include "framework/theme/theme_tokens.h"

namespace client {

AnimatedTile::AnimatedTile(int durationMs, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("tile"));
    _fade.setDuration(durationMs);
    _fade.setEasingCurve(QEasingCurve::OutCubic);
    connect(&_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _t = value.toDouble();
        applyLook(_t);
    });
}

void AnimatedTile::setEmphasised(bool on) {
    if (_on == on) return;
    _on = on;
    _fade.stop();
    _fade.setStartValue(_t);
    _fade.setEndValue(on ? 1.0 : 0.0);
    _fade.start();
}

void AnimatedTile::setTappable(bool tappable) {
    _tappable = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
}

QColor AnimatedTile::mix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

void AnimatedTile::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && _tappable && rect().contains(event->pos())) {
        Q_EMIT clicked();
    }
}

void AnimatedTile::keyPressEvent(QKeyEvent* event) {
    if (framework::isActivationKey(*event) && event->modifiers() == Qt::NoModifier) {
        if (_tappable && !event->isAutoRepeat()) Q_EMIT clicked();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void AnimatedTile::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    framework::paintFocusRing(painter, *this, 10);
}

}  // namespace client
