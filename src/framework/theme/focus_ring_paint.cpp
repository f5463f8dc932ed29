#include "framework/theme/focus_ring_paint.h"

#include <QPainter>
#include <QWidget>

#include "framework/theme/app_theme.h"

namespace framework {

void paintFocusRing(QPainter& painter, const QWidget& widget, qreal radius) {
    if (!widget.hasFocus()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::tokens().focusRing, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

}  // namespace framework
