#include "framework/screen/background/glow_backdrop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace framework {

namespace {

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(opacity);
    return color;
}

}  // namespace

GlowBackdropStyle GlowBackdropStyle::warm() {
    return {
        .stops = {{0, QColor(0xFFF2E3)}, {0.48, QColor(0xFFF8EE)}, {1, QColor(0xF4F9F6)}},
        .blobs = {{withOpacity(QColor(0x1F9A72), 0.12), 220, -40, -80, {}, {}},
                  {withOpacity(QColor(0xDE9A58), 0.16), 180, {}, 120, -50, {}},
                  {withOpacity(QColor(0x7BAF9F), 0.16), 260, 30, {}, {}, -90}},
        .fill = QColor(0xFFF8EE),
    };
}

GlowBackdropStyle GlowBackdropStyle::login() {
    return {
        .stops = {{0, QColor(0xEEF4FF)}, {0.5, QColor(0xF7F9FF)}, {1, QColor(0xEAF6F3)}},
        .blobs = {{withOpacity(QColor(0x438AFF), 0.14), 320, -80, -100, {}, {}},
                  {withOpacity(QColor(0x7DB5FF), 0.18), 260, {}, 140, -70, {}},
                  {withOpacity(QColor(0x1F9A72), 0.10), 360, 120, {}, {}, -140}},
        .fill = QColor(0xF7F9FF),
    };
}

GlowBackdrop::GlowBackdrop(GlowBackdropStyle style, QWidget* parent)
    : QWidget(parent), _style(std::move(style)) {
    setAttribute(Qt::WA_StyledBackground, false);
}

QRectF GlowBackdrop::blobRect(const GlowBlob& blob, const QSizeF& size) {
    const double d = blob.diameter;
    const double x = blob.left ? *blob.left : size.width() - *blob.right - d;
    const double y = blob.top ? *blob.top : size.height() - *blob.bottom - d;
    return {x, y, d, d};
}

void GlowBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), _style.fill);
    QLinearGradient gradient(0, 0, 0, height());
    for (const auto& [at, color] : _style.stops) gradient.setColorAt(at, color);
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::NoPen);
    for (const GlowBlob& blob : _style.blobs) {
        painter.setBrush(blob.color);
        painter.drawEllipse(blobRect(blob, size()));
    }
}

QWidget* addCenteredCard(QWidget* screen, GlowBackdropStyle style, int width, int radius,
                         QWidget* top) {
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* backdrop = new GlowBackdrop(std::move(style), screen);
    outer->addWidget(backdrop);
    auto* column = new QVBoxLayout(backdrop);
    column->setContentsMargins(0, 0, 0, 0);
    if (top) column->addWidget(top);
    auto* scroll = new QScrollArea(backdrop);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                       "{ background: transparent; }"));
    auto* holder = new QWidget();
    auto* centre = new QVBoxLayout(holder);
    centre->setContentsMargins(24, 32, 24, 32);
    auto* card = new QWidget(holder);
    card->setObjectName(QStringLiteral("screenCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#screenCard { background: rgba(255, 255, 255, 235); "
                                       "border: 1px solid rgba(255, 255, 255, 184); "
                                       "border-radius: %1px; }")
                            .arg(radius));
    auto* content = new QVBoxLayout(card);
    content->setContentsMargins(kCenteredCardPadding, kCenteredCardPadding, kCenteredCardPadding,
                                kCenteredCardPadding);
    content->setSpacing(14);
    centre->addStretch(1);
    centre->addWidget(card, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    playCardEntrance(card, width);
    return card;
}

void playCardEntrance(QWidget* card, int width) {
    card->setFixedWidth(qRound(width * 0.96));
    auto* animation = new QVariantAnimation(card);
    animation->setStartValue(0.96);
    animation->setEndValue(1.0);
    animation->setDuration(420);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<QWidget> target = card;
    QObject::connect(animation, &QVariantAnimation::valueChanged, card,
                     [target, width](const QVariant& v) {
                         if (target) target->setFixedWidth(qRound(width * v.toDouble()));
                     });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace framework
