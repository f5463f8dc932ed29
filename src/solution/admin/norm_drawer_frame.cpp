#include "solution/admin/norm_drawer_frame.h"

#include <QPainter>
#include <QPainterPath>

#include "framework/theme/app_theme.h"

namespace solution {

NormDrawerFrame::NormDrawerFrame(int width, QWidget* parent) : QWidget(parent), _width(width) {
    setFixedWidth(width + kShadowMargin);
    setContentsMargins(kShadowMargin, 0, 0, 0);
    setAttribute(Qt::WA_StyledBackground, false);
}

void NormDrawerFrame::paintEvent(QPaintEvent*) {
    const auto& tokens = framework::AppTheme::tokens();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(kShadowMargin, 0, width() - kShadowMargin, height());
    QPainterPath shape;
    shape.moveTo(body.right() + 1, body.top());
    shape.lineTo(body.left() + 14, body.top());
    shape.arcTo(QRectF(body.left(), body.top(), 28, 28), 90, 90);
    shape.lineTo(body.left(), body.bottom() - 14);
    shape.arcTo(QRectF(body.left(), body.bottom() - 28, 28, 28), 180, 90);
    shape.lineTo(body.right() + 1, body.bottom());
    shape.closeSubpath();
    // Two soft shadows: a wide faint one and a close darker one.
    QColor shadow = tokens.scheme.shadow;
    for (const auto& [offset, alpha] :
         {std::pair{12, 0.04}, std::pair{6, 0.06}, std::pair{3, 0.08}}) {
        shadow.setAlphaF(float(alpha));
        painter.fillPath(shape.translated(-offset, 0), shadow);
    }
    painter.fillPath(shape, tokens.scheme.surface);
    QPen line(tokens.scheme.outlineVariant);
    line.setWidthF(1);
    painter.setPen(line);
    painter.drawPath(shape);
}

}  // namespace solution
