#include "solution/ui/rounded_box.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <cmath>

namespace solution {

namespace {

void drawBox(QPainter& painter, const QRectF& rect, int radius, const QColor& fill,
             const QColor& border, qreal borderWidth) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border.isValid() ? QPen(border, borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace

void paintRoundedBox(QPainter& painter, const QRect& rect, int radius, const QColor& fill,
                     const QColor& border, qreal borderWidth) {
    // The corner with its curve and line, and one pixel more: the middle row and column are
    // a straight edge and the inside, the same along any length.
    const int margin = radius + int(std::ceil(borderWidth)) + 1;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const bool scaled = painter.transform().type() > QTransform::TxTranslate;
    // Stretched on a scaled device the picture's edge lands a device pixel off: draw there.
    if (rect.width() < 2 * margin + 1 || rect.height() < 2 * margin + 1 || scaled || ratio != 1.0) {
        painter.save();
        drawBox(painter, QRectF(rect), radius, fill, border, borderWidth);
        painter.restore();
        return;
    }
    const QString key = QStringLiteral("solution-rounded-box:%1:%2:%3:%4")
                            .arg(radius)
                            .arg(fill.rgba(), 0, 16)
                            .arg(border.isValid() ? border.rgba() : 0u, 0, 16)
                            .arg(borderWidth);
    QPixmap corners;
    if (!QPixmapCache::find(key, &corners)) {
        const int side = 2 * margin + 1;
        corners = QPixmap(side, side);
        corners.fill(Qt::transparent);
        QPainter picture(&corners);
        drawBox(picture, QRectF(0, 0, side, side), radius, fill, border, borderWidth);
        picture.end();
        QPixmapCache::insert(key, corners);
    }
    const QMargins margins(margin, margin, margin, margin);
    qDrawBorderPixmap(&painter, rect, margins, corners);
}

}  // namespace solution
