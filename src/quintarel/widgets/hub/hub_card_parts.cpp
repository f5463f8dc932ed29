#include "quintarel/widgets/hub/hub_card_parts.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/text_colour.h"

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
    framework::setTextColour(label, color);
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

framework::ElidedLabel* hubElided(const QString& text, int lines, int pixelSize,
                                  const QColor& color, int weight, QWidget* parent) {
    auto* label = new framework::ElidedLabel(text, lines, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    framework::setTextColour(label, color);
    return label;
}

void setUpHubCard(QFrame* card, const QString& objectName, int width, int height, bool fullWidth) {
    card->setObjectName(objectName);
    card->setStyleSheet(QStringLiteral("#%1{background:white;border-radius:12px;}"
                                       "#%1:focus{border:1px solid #438AFF;}")
                            .arg(objectName));
    card->setFocusPolicy(Qt::StrongFocus);
    card->setCursor(Qt::PointingHandCursor);
    card->setFixedHeight(height);
    if (!fullWidth) card->setFixedWidth(width);
}

bool isHubCardTap(const QFrame& card, const QMouseEvent& event) {
    return event.button() == Qt::LeftButton && card.rect().contains(event.position().toPoint());
}

bool isHubCardTap(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

QWidget* hubLoadingPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    (new QVBoxLayout(page))
        ->addWidget(new framework::CircularSpinner(32, {}, page), 0, Qt::AlignCenter);
    return page;
}

HubStatePage hubEmptyPage(const QString& icon, const QString& title, const QString& subtitle,
                          QWidget* parent) {
    HubStatePage state;
    state.page = new QWidget(parent);
    auto* column = new QVBoxLayout(state.page);
    column->addStretch(1);
    column->addWidget(hubIcon(icon, QColor::fromRgba(0xFFBDBDBD), 48, state.page), 0,
                      Qt::AlignHCenter);
    state.title = hubText(title, 15, QColor::fromRgba(0xFF616161), 500, state.page);
    state.title->setAlignment(Qt::AlignCenter);
    state.title->setWordWrap(true);
    column->addWidget(state.title);
    state.subtitle = hubText(subtitle, 12, QColor::fromRgba(0xFF9E9E9E), 400, state.page);
    state.subtitle->setAlignment(Qt::AlignCenter);
    state.subtitle->setVisible(!subtitle.isEmpty());
    column->addWidget(state.subtitle);
    column->addStretch(1);
    return state;
}

HubStatePage hubErrorPage(QWidget* parent) {
    HubStatePage state = hubEmptyPage(QStringLiteral("cloud_off"), QString(), QString(), parent);
    state.retry = new QPushButton(QStringLiteral("重试"), state.page);
    state.retry->setIcon(
        framework::kitIcon(QStringLiteral("refresh"), QColor::fromRgba(0xFF438AFF), 16));
    auto* column = static_cast<QVBoxLayout*>(state.page->layout());
    column->insertWidget(column->count() - 1, state.retry, 0, Qt::AlignHCenter);
    return state;
}

}  // namespace quintarel
