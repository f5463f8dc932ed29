#include "quintarel/widgets/hub/market_skill_card.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "framework/theme/text_colour.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/hub/install_button.h"

namespace quintarel {

namespace {

const QColor kSkillCardGrey = QColor::fromRgba(0xFF757575);
const QColor kSkillCardLightGrey = QColor::fromRgba(0xFFBDBDBD);
const QColor kSkillCardDarkBlue = QColor::fromRgba(0xFF1565C0);

QWidget* skillCardIconLine(const QString& icon, const QColor& color, framework::ElidedLabel* text,
                           QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(hubIcon(icon, color, 12, row));
    text->setParent(row);
    line->addWidget(text, 1);
    return row;
}

}  // namespace

QString MarketSkillCard::_formatCount(qint64 count) {
    if (count >= 10000) return QString::number(double(count) / 10000, 'f', 1) + QLatin1Char('w');
    if (count < 1000) return QString::number(count);
    return QString::number(double(count) / 1000, 'f', 1) + QLatin1Char('k');
}

MarketSkillCard::MarketSkillCard(const MarketSkillItem& item, bool fullWidth,
                                 HubCardActions<MarketSkillItem> actions, QWidget* parent)
    : QFrame(parent), _actions(std::move(actions)) {
    setUpHubCard(this, QStringLiteral("marketSkillCard"), kWidth, kHeight, fullWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(0);

    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    _tile = hubIconTile(hubCategoryStyle(item.category), 40, 20, 10, 0.18, this);
    _name = hubElided(QString(), 1, 14, QColor::fromRgba(0xFF1A1A1A), 600, this);
    _install = new InstallButton(
        item.installState,
        [this] {
            if (_actions.onInstall) _actions.onInstall(MarketSkillItem(_item));
        },
        [this] {
            if (_actions.onUninstall) _actions.onUninstall(MarketSkillItem(_item));
        },
        true, this);
    title->addWidget(_tile);
    title->addWidget(_name, 1);
    title->addWidget(_install);
    column->addLayout(title);

    column->addSpacing(6);
    _description = hubElided(QString(), 3, 12, kSkillCardGrey, 400, this);
    _description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(_description, 1);

    _suitable = hubElided(QString(), 1, 12, framework::AppColors::mainColor(), 500, this);
    _suitableRow = skillCardIconLine(QStringLiteral("people"), framework::AppColors::mainColor(),
                                     _suitable, this);
    _example = hubElided(QString(), 1, 12, kSkillCardDarkBlue, 400, this);
    _exampleRow = skillCardIconLine(QStringLiteral("chat_bubble_outline"), kSkillCardDarkBlue,
                                    _example, this);
    column->addWidget(_suitableRow);
    column->addWidget(_exampleRow);

    column->addSpacing(8);
    auto* meta = new QHBoxLayout;
    meta->setSpacing(0);
    _chip = hubPill(QString(), Qt::gray, 0.15, 12, 500, 9, this);
    meta->addWidget(_chip);
    meta->addStretch(1);
    _badge = new QWidget(this);
    auto* badge = new QHBoxLayout(_badge);
    badge->setContentsMargins(0, 0, 6, 0);
    badge->setSpacing(3);
    _badgeDot = new QLabel(_badge);
    _badgeDot->setFixedSize(5, 5);
    _badgeText = hubText(QString(), 12, Qt::gray, 500, _badge);
    badge->addWidget(_badgeDot);
    badge->addWidget(_badgeText);
    meta->addWidget(_badge);
    meta->addWidget(hubIcon(QStringLiteral("download"), kSkillCardLightGrey, 11, this));
    meta->addSpacing(3);
    _count = hubText(QString(), 12, kSkillCardGrey, 400, this);
    meta->addWidget(_count);
    column->addLayout(meta);

    setItem(item);
}

void MarketSkillCard::setItem(const MarketSkillItem& item) {
    _item = item;
    const HubStyle style = hubCategoryStyle(item.category);
    setHubIconTile(_tile, style, 20, 10, 0.18);
    _name->setFullText(item.displayName);
    _install->setState(item.installState);
    _description->setFullText(item.description);
    _suitableRow->setVisible(item.suitableFor.has_value());
    _suitable->setFullText(QStringLiteral("适合：") + item.suitableFor.value_or(QString()));
    _exampleRow->setVisible(item.exampleUsage.has_value());
    _example->setFullText(QStringLiteral("例：") + item.exampleUsage.value_or(QString()));
    setHubPill(_chip, hubCategoryChipLabel(item.category), style.color, 0.15, 12, 500, 9);
    _badge->setVisible(item.badgeType.has_value());
    if (item.badgeType) {
        const HubBadge badge = cardBadgeStyle(*item.badgeType);
        _badgeDot->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;")
                                     .arg(badge.color.name(QColor::HexArgb)));
        _badgeText->setText(badge.label);
        framework::setTextColour(_badgeText, badge.color);
        _badgeText->setProperty("badgeColor", badge.color);
    }
    _count->setText(_formatCount(item.installCount));
}

void MarketSkillCard::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (isHubCardTap(*this, *event) && _actions.onTap) _actions.onTap(MarketSkillItem(_item));
}

void MarketSkillCard::keyPressEvent(QKeyEvent* event) {
    if (isHubCardTap(*event) && _actions.onTap) {
        _actions.onTap(MarketSkillItem(_item));
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace quintarel
