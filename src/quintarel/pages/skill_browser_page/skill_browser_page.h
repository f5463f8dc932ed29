#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "quintarel/core/asset/models/skill_entry.h"
#include "quintarel/widgets/hub/hub_services.h"

class QLabel;
class QStackedLayout;
class QToolButton;

namespace framework {
class KeyedCards;
class VirtualListView;
}  // namespace framework

namespace quintarel {

class HubChoiceChips;
class HubSearchField;

// "专长库": the served Murn's own skills, loaded through the registry into the page's own copy
// (refreshed only by "刷新"): a search over name, tags and description, category chips (from two
// categories), cards with a delete button, a swipe from the end towards the start past a third of
// the width or the Delete key, each after the red-buttoned question; a tap or Enter opens the body
// in a bottom sheet. "专长市场" opens the skill hub, as a dialog from 720 px wide, else as a page;
// the back arrow leaves the page.
// UI thread.
class SkillBrowserPage : public QWidget {
    Q_OBJECT
public:
    explicit SkillBrowserPage(HubServices services, QWidget* parent = nullptr);
    ~SkillBrowserPage() override;

    bool isLoading() const { return _loading; }
    const QList<SkillEntry>& skills() const { return _skills; }
    // The skills the filters let through, in the loaded order.
    QList<SkillEntry> shownSkills() const;
    HubSearchField* searchField() const { return _search; }
    // Null while fewer than two categories exist.
    HubChoiceChips* categoryChips() const { return _chips; }
    framework::VirtualListView* list() const { return _list; }
    QToolButton* hubButton() const { return _hubButton; }
    QToolButton* refreshButton() const { return _refresh; }
    // 0 loading, 1 empty, 2 list (with "没有匹配的专长" when nothing passes).
    int page() const;

    void _loadSkills();
    // Asks first; a swiped card goes back on "no" (onNo).
    void askDelete(const SkillEntry& skill, std::function<void()> onNo = {});
    void openDetail(const SkillEntry& skill);
    void openHub();

private:
    void rebuild();
    QWidget* makeCard(const SkillEntry& skill);
    void _deleteSkill(const SkillEntry& skill);

    HubServices _services;
    bool _loading = true;
    QList<SkillEntry> _skills;
    QList<SkillEntry> _shown;
    QString _category = QStringLiteral("all");
    QString _query;
    quint64 _revision = 0;
    QToolButton* _hubButton;
    QToolButton* _refresh;
    QStackedLayout* _stack;
    HubSearchField* _search;
    QWidget* _chipsHolder;
    HubChoiceChips* _chips = nullptr;
    QLabel* _noMatch;
    framework::KeyedCards* _cards;
    framework::VirtualListView* _list;
};

}  // namespace quintarel
