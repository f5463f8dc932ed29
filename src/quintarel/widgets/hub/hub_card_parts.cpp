#include "quintarel/widgets/hub/hub_card_parts.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "framework/platform/kit_icon.h"

namespace quintarel {

namespace {

QString cssColor(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

}  // namespace

QLabel* hubText(const QString& text, int pixelSize, const QColor& color, int weight,
                QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

void setHubIconTile(QLabel* tile, const HubStyle& style, int iconSize, int radius, double alpha) {
    const int size = tile->width();
    const qreal dpr = tile->devicePixelRatioF();
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, size, size), radius, radius);
    painter.fillPath(shape, hubTint(style.color, alpha));
    const int offset = (size - iconSize) / 2;
    painter.drawPixmap(offset, offset,
                       framework::kitIconPixmap(style.icon, style.color, iconSize, dpr));
    painter.end();
    tile->setPixmap(pixmap);
    tile->setProperty("iconName", style.icon);
    tile->setProperty("iconColor", style.color);
}

QLabel* hubIconTile(const HubStyle& style, int tileSize, int iconSize, int radius, double alpha,
                    QWidget* parent) {
    auto* tile = new QLabel(parent);
    tile->setFixedSize(tileSize, tileSize);
    setHubIconTile(tile, style, iconSize, radius, alpha);
    return tile;
}

void setHubPill(QLabel* pill, const QString& text, const QColor& color, double alpha, int pixelSize,
                int weight, int radius) {
    pill->setText(text);
    pill->setStyleSheet(
        QStringLiteral("QLabel{background:%1;color:%2;border-radius:%3px;padding:1px 6px;"
                       "font-size:%4px;font-weight:%5;}")
            .arg(cssColor(hubTint(color, alpha)), cssColor(color))
            .arg(radius)
            .arg(pixelSize)
            .arg(weight));
    pill->setProperty("pillColor", color);
}

QLabel* hubPill(const QString& text, const QColor& color, double alpha, int pixelSize, int weight,
                int radius, QWidget* parent) {
    auto* pill = new QLabel(parent);
    pill->setTextFormat(Qt::PlainText);
    setHubPill(pill, text, color, alpha, pixelSize, weight, radius);
    return pill;
}

QLabel* hubIcon(const QString& icon, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setPixmap(framework::kitIconPixmap(icon, color, size, label->devicePixelRatioF()));
    return label;
}

}  // namespace quintarel
