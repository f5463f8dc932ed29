#include "dizore/scene/glow_pixmap.h"

#include <QHash>
#include <QPainter>
#include <QRadialGradient>
#include <QString>
#include <cmath>

namespace dizore {

const QPixmap& glowPixmap(const QColor& color, double radius, double sigma) {
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1/%2/%3")
                            .arg(color.rgba())
                            .arg(std::lround(radius * 10))
                            .arg(std::lround(sigma * 10));
    const auto found = cache.constFind(key);
    if (found != cache.cend()) return *found;
    const double outer = radius + 3 * sigma;
    const int side = static_cast<int>(std::ceil(2 * outer));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(side / 2.0, side / 2.0);
    QRadialGradient gradient(centre, outer);
    QColor edge = color;
    edge.setAlpha(0);
    const double inner = std::max(0.0, radius - sigma) / outer;
    gradient.setColorAt(0, color);
    gradient.setColorAt(inner, color);
    QColor half = color;
    half.setAlphaF(color.alphaF() * 0.5);
    gradient.setColorAt(radius / outer, half);
    gradient.setColorAt(1, edge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outer, outer);
    painter.end();
    return *cache.insert(key, pixmap);
}

}  // namespace dizore
