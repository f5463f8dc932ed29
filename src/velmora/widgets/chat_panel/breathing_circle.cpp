#include "velmora/widgets/chat_panel/breathing_circle.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

#include "framework/theme/app_theme.h"

namespace velmora {

BreathingCircle::BreathingCircle(QWidget* parent) : QWidget(parent) {
    setFixedSize(160, 160);
    _phase.setStartValue(0.0);
    _phase.setEndValue(1.0);
    _phase.setDuration(3000);
    _phase.setLoopCount(-1);
    connect(&_phase, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void BreathingCircle::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _phase.start();
}

void BreathingCircle::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _phase.stop();
}

void BreathingCircle::paintEvent(QPaintEvent*) {
    const double t = _phase.currentValue().toDouble();
    // In and out once per loop: 0 → 1 → 0.
    const double breath = 0.5 - 0.5 * std::cos(t * 2 * M_PI);
    const QColor primary = framework::AppTheme::tokens().scheme.primary;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double outer = 48 + 24 * breath;
    QRadialGradient glow(centre, outer);
    QColor inner = primary;
    inner.setAlphaF(0.35 + 0.25 * breath);
    QColor edge = primary;
    edge.setAlphaF(0);
    glow.setColorAt(0, inner);
    glow.setColorAt(1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, outer, outer);
    QColor core = primary;
    core.setAlphaF(0.85);
    p.setBrush(core);
    const double r = 26 + 6 * breath;
    p.drawEllipse(centre, r, r);
}

}  // namespace velmora
