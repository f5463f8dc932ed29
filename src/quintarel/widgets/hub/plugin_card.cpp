#include "quintarel/widgets/hub/plugin_card.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/install_button.h"

namespace quintarel {

namespace {

const QColor kPluginCardGrey = QColor::fromRgba(0xFF757575);

}  // namespace

HubStyle PluginCard::tileStyle(const HubPluginItem& item) {
    if (item.pluginIcon && !item.pluginIcon->isEmpty())
        return {hubResIconName(*item.pluginIcon), QColor::fromRgba(0xFF2196F3)};
    return _pluginGroupStyle(item.groupId);
}

PluginCard::PluginCard(const HubPluginItem& item, bool fullWidth,
                       HubCardActions<HubPluginItem> actions, QWidget* parent)
    : QFrame(parent), _actions(std::move(actions)) {
    setUpHubCard(this, QStringLiteral("pluginCard"), kWidth, kHeight, fullWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(0);
    auto* title = new QHBoxLayout;
    title->setSpacing(0);
    _tile = hubIconTile(tileStyle(item), 48, 24, 12, 0.18, this);
    _name = hubElided(QString(), 1, 14, QColor::fromRgba(0xFF1A1A1A), 600, this);
    _install = new InstallButton(
        item.installState,
        [this] {
            if (_actions.onInstall) _actions.onInstall(HubPluginItem(_item));
        },
        [this] {
            if (_actions.onUninstall) _actions.onUninstall(HubPluginItem(_item));
        },
        true, this);
    title->addWidget(_tile);
    title->addSpacing(8);
    title->addWidget(_name, 1);
    title->addSpacing(4);
    title->addWidget(_install);
    column->addLayout(title);

    column->addSpacing(6);
    _description = hubElided(QString(), 2, 12, kPluginCardGrey, 400, this);
    _description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(_description, 1);

    column->addSpacing(8);
    auto* meta = new QHBoxLayout;
    _chip = hubPill(QString(), Qt::gray, 0.15, 12, 500, 9, this);
    _size = hubText(QString(), 12, kPluginCardGrey, 400, this);
    meta->addWidget(_chip);
    meta->addStretch(1);
    meta->addWidget(_size);
    column->addLayout(meta);

    setItem(item);
}

void PluginCard::setItem(const HubPluginItem& item) {
    _item = item;
    setHubIconTile(_tile, tileStyle(item), 24, 12, 0.18);
    _name->setFullText(item.displayName());
    _install->setState(item.installState);
    const QString description = item.description.value_or(QString());
    _description->setFullText(description);
    _description->setVisible(!description.isEmpty());
    const HubStyle group = _pluginGroupStyle(item.groupId);
    setHubPill(_chip, _groupLabel(item.groupId), group.color, 0.15, 12, 500, 9);
    _size->setText(item.sizeLabel());
}

void PluginCard::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (isHubCardTap(*this, *event) && _actions.onTap) _actions.onTap(HubPluginItem(_item));
}

void PluginCard::keyPressEvent(QKeyEvent* event) {
    if (isHubCardTap(*event) && _actions.onTap) {
        _actions.onTap(HubPluginItem(_item));
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace quintarel
