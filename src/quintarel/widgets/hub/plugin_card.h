#pragma once

#include <QFrame>

#include "quintarel/models/hub_plugin.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/hub/market_skill_card.h"

class QLabel;

namespace framework {
class ElidedLabel;
}

namespace quintarel {

class InstallButton;

// One hub plug-in (a toolbox) in a hub list: 150 px high, 280 wide or the full width; its icon
// tile (the resource icon in blue, else the group's), name, install button, description, group
// chip and size. A recycled card shows another item through setItem. A click or Enter outside
// the install button runs onTap. UI thread.
class PluginCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 150;
    static constexpr int kWidth = 280;

    PluginCard(const HubPluginItem& item, bool fullWidth, HubCardActions<HubPluginItem> actions,
               QWidget* parent = nullptr);

    void setItem(const HubPluginItem& item);
    const HubPluginItem& item() const { return _item; }
    InstallButton* installButton() const { return _install; }

    // The icon tile's look: the resource icon in blue, else the group's style.
    static HubStyle tileStyle(const HubPluginItem& item);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    HubPluginItem _item;
    HubCardActions<HubPluginItem> _actions;
    QLabel* _tile;
    framework::ElidedLabel* _name;
    InstallButton* _install;
    framework::ElidedLabel* _description;
    QLabel* _chip;
    QLabel* _size;
};

}  // namespace quintarel
