#pragma once

#include <QWidget>

#include "quintarel/core/asset/models/skill_entry.h"
#include "quintarel/widgets/hub/hub_services.h"

class QStackedLayout;

namespace framework {
class KeyedCards;
class VirtualListView;
}  // namespace framework

namespace quintarel {

// Every skill of the served Murn, whatever its source ("我的专长" in the hub, "已安装" in the
// skills panel): a spinner while loading, "还没有安装任何专长", else one card per skill with its
// category tile, name and source badge, description and use count; "卸载" for a market skill, a
// delete button for the others, each after a red-buttoned question; a tap opens the body in a
// bottom sheet. UI thread.
class InstalledTab : public QWidget {
    Q_OBJECT
public:
    explicit InstalledTab(HubServices services, QWidget* parent = nullptr);
    ~InstalledTab() override;

    framework::VirtualListView* list() const { return _list; }
    // 0 loading, 1 empty, 2 list.
    int page() const;

    void askDelete(const SkillEntry& skill);
    void askUninstall(const SkillEntry& skill);
    void openDetail(const SkillEntry& skill);

private:
    void follow();
    QWidget* makeCard(const SkillEntry& skill);

    HubServices _services;
    framework::KeyedCards* _cards;
    framework::VirtualListView* _list;
    QStackedLayout* _stack;
};

}  // namespace quintarel
