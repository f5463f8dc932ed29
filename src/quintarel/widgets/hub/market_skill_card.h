#pragma once

#include <QFrame>
#include <functional>

#include "quintarel/models/market_skill.h"

class QLabel;

namespace framework {
class ElidedLabel;
}

namespace quintarel {

class InstallButton;

// What a market card's taps run, each with the item the card shows at that moment.
template <class Item>
struct HubCardActions {
    std::function<void(const Item&)> onTap;
    std::function<void(const Item&)> onInstall;
    std::function<void(const Item&)> onUninstall;
};

// One market skill in a hub list: 140 px high, 280 wide or the full width; its category tile and
// name, the install button, the description, who it suits and an example, the category chip,
// the badge and the install count. A recycled card shows another item through setItem. A click
// or Enter outside the install button runs onTap. UI thread.
class MarketSkillCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 140;
    static constexpr int kWidth = 280;

    MarketSkillCard(const MarketSkillItem& item, bool fullWidth,
                    HubCardActions<MarketSkillItem> actions, QWidget* parent = nullptr);

    void setItem(const MarketSkillItem& item);
    const MarketSkillItem& item() const { return _item; }
    InstallButton* installButton() const { return _install; }

    // 999, 1.0k … 10.0k, then 1.0w, 12.3w.
    static QString _formatCount(qint64 count);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MarketSkillItem _item;
    HubCardActions<MarketSkillItem> _actions;
    QLabel* _tile;
    framework::ElidedLabel* _name;
    InstallButton* _install;
    framework::ElidedLabel* _description;
    QWidget* _suitableRow;
    framework::ElidedLabel* _suitable;
    QWidget* _exampleRow;
    framework::ElidedLabel* _example;
    QLabel* _chip;
    QWidget* _badge;
    QLabel* _badgeDot;
    QLabel* _badgeText;
    QLabel* _count;
};

}  // namespace quintarel
