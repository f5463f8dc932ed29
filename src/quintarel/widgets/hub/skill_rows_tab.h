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

class HubChoiceChips;

// The rows of the served Murn's own skills, shared by the hub's "我的专长" (every skill) and
// "我创建的" (by source, with publishing) tabs: a spinner while loading, an empty notice, else one
// recycled-slot card per skill with its category tile, name and source badge; "卸载" for a
// market skill, delete (and, for "我创建的", publish) for the others, each destructive step after
// a red-buttoned question; a tap or Enter opens the body in a bottom sheet. UI thread.
class SkillRowsTab : public QWidget {
    Q_OBJECT
public:
    enum class Mode { installed, mine };

    SkillRowsTab(Mode mode, HubServices services, QWidget* parent = nullptr);
    ~SkillRowsTab() override;

    framework::VirtualListView* list() const { return _list; }
    // 0 loading, 1 empty, 2 list.
    int page() const;
    // The source chips of "我创建的"; null for "我的专长".
    HubChoiceChips* sourceChips() const { return _sources; }
    QList<SkillEntry> shownSkills() const;

    void askDelete(const SkillEntry& skill);
    void askUninstall(const SkillEntry& skill);
    void openDetail(const SkillEntry& skill);
    void openPublish(const SkillEntry& skill);

private:
    void follow();
    QWidget* makeCard(const SkillEntry& skill);

    Mode _mode;
    HubServices _services;
    HubChoiceChips* _sources = nullptr;
    framework::KeyedCards* _cards;
    framework::VirtualListView* _list;
    QStackedLayout* _stack;
    QList<SkillEntry> _shown;
    quint64 _revision = 0;
};

}  // namespace quintarel
