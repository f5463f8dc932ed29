#include "client/screen/agent/studio_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "framework/widgets/text_avatar.h"

namespace client {

namespace {

constexpr int kCardWidth = 360;

// Avatar, name and detail line over a band with a key text and the "详情" button.
void buildStudioCard(QWidget* card, const QString& name, const QString& detail, const QString& band,
                     const QColor& bandColor, std::function<void()> onTap) {
    card->setAttribute(Qt::WA_StyledBackground);
    card->setFixedWidth(kCardWidth);
    card->setStyleSheet(QStringLiteral("%1 { background: white; border: 1px solid #E2E8F0;"
                                       " border-radius: 12px; }")
                            .arg(QString::fromLatin1(card->metaObject()->className())
                                     .section(QStringLiteral("::"), -1)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    auto* top = new QHBoxLayout;
    auto* avatar = new framework::TextAvatar(name, framework::Shape::Circular, {}, card);
    top->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    auto* title = new framework::ElidedLabel(name, 1, card);
    title->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; border: none;"));
    texts->addWidget(title);
    auto* sub = new framework::ElidedLabel(detail, 1, card);
    sub->setStyleSheet(QStringLiteral("color: grey; border: none;"));
    texts->addWidget(sub);
    top->addLayout(texts, 1);
    column->addLayout(top);
    auto* bandRow = new QHBoxLayout;
    auto* key = new QLabel(band, card);
    QColor tint = bandColor;
    tint.setAlphaF(0.12);
    key->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px;"
                                      " padding: 2px 8px; border: none;")
                           .arg(tint.name(QColor::HexArgb), bandColor.name()));
    bandRow->addWidget(key);
    bandRow->addStretch();
    auto* details = new QPushButton(QStringLiteral("详情"), card);
    details->setObjectName(QStringLiteral("cardDetails"));
    details->setCursor(Qt::PointingHandCursor);
    QObject::connect(details, &QPushButton::clicked, card, std::move(onTap));
    bandRow->addWidget(details);
    column->addLayout(bandRow);
}

QColor sceneColor(qint64 sceneType) {
    static const QColor colors[] = {QColor(0x43, 0x8A, 0xFF), QColor(0x14, 0xB8, 0xA6),
                                    QColor(0xF5, 0x9E, 0x0B), QColor(0x8B, 0x5C, 0xF6)};
    return colors[std::abs(sceneType) % 4];
}

}  // namespace

AgentCard::AgentCard(const models::StudioAgent& agent, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    buildStudioCard(this, agent.name, agent.description, QStringLiteral("智能体"),
                    framework::AppColors::mainColor(), std::move(onTap));
}

TemplateCard::TemplateCard(const models::StudioTemplate& studioTemplate,
                           std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    buildStudioCard(
        this, studioTemplate.name, studioTemplate.description,
        studioTemplate.keyName.isEmpty() ? QStringLiteral("模板") : studioTemplate.keyName,
        sceneColor(studioTemplate.sceneType), std::move(onTap));
}

}  // namespace client
