#include "widgets/studio/studio_card_frame.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "framework/platform/elided_label.h"
#include "framework/widgets/text_avatar.h"

namespace widgets {

namespace {
constexpr qreal kRadius = 15;
}

StudioCardFrame::StudioCardFrame(Content content, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _content(std::move(content)) {
    setObjectName(QStringLiteral("studioCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* upper = new QHBoxLayout;
    upper->setContentsMargins(12, 12, 12, 12);
    auto* avatar = new framework::TextAvatar(_content.name, framework::Shape::Circular, {}, this);
    avatar->setFixedSize(48, 48);
    upper->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    auto* name = new framework::ElidedLabel(_content.name, 1, this);
    name->setObjectName(QStringLiteral("studioCardName"));
    name->setStyleSheet(QStringLiteral("font-size:14px;font-weight:bold;"));
    texts->addWidget(name);
    auto* detail = new framework::ElidedLabel(_content.detail, 1, this);
    detail->setObjectName(QStringLiteral("studioCardDetail"));
    detail->setStyleSheet(QStringLiteral("color:grey;"));
    texts->addWidget(detail);
    upper->addLayout(texts, 1);
    column->addLayout(upper);
    _band = new QWidget(this);
    auto* band = new QHBoxLayout(_band);
    band->setContentsMargins(12, 6, 12, 6);
    auto* label = new QLabel(_content.label, _band);
    label->setObjectName(QStringLiteral("studioCardLabel"));
    band->addWidget(label, 1);
    _button = new QPushButton(_content.buttonText, _band);
    _button->setObjectName(QStringLiteral("cardDetails"));
    _button->setCursor(Qt::PointingHandCursor);
    connect(_button, &QPushButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    band->addWidget(_button);
    column->addWidget(_band);
}

void StudioCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(card, Qt::white);
    // The band: the card's lower part, so its lower corners are the card's curved ones.
    const QRectF bandRect(_band->geometry());
    QLinearGradient gradient(bandRect.topLeft(), bandRect.topRight());
    const qsizetype stops = _content.gradient.size();
    for (qsizetype i = 0; i < stops; ++i) {
        gradient.setColorAt(stops == 1 ? 0.0 : qreal(i) / qreal(stops - 1), _content.gradient[i]);
    }
    QPainterPath band;
    band.addRect(bandRect);
    painter.fillPath(band.intersected(card), gradient);
}

}  // namespace widgets
