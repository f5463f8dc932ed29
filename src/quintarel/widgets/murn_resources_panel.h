#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "quintarel/core/asset/models/skill_entry.h"

class QLabel;
class QStackedLayout;
class QTabBar;

namespace framework {
class KeyedCards;
class VirtualListView;
}  // namespace framework

namespace quintarel {

class SkillRegistry;

// The "资源" tab of a Murn's dashboard: a read-only list of the skills installed for the Murn
// (name, category, origin badge and "最近使用：" with the last use), loaded once through the
// registry (none: an empty list), and "知识库 (0)", always empty. A spinner until the load ends;
// a panel removed before it drops the answer. UI thread.
class MurnResourcesPanel : public QWidget {
    Q_OBJECT
public:
    MurnResourcesPanel(qint64 murnId, std::shared_ptr<SkillRegistry> registry,
                       QWidget* parent = nullptr);
    ~MurnResourcesPanel() override;

    bool isLoading() const { return _loading; }
    const QList<SkillEntry>& skills() const { return _skills; }
    // Null while loading.
    QTabBar* tabBar() const { return _tabs; }
    framework::VirtualListView* skillList() const { return _list; }
    QLabel* skillsEmpty() const { return _skillsEmpty; }

private:
    void showLoaded();
    QWidget* makeRow(const SkillEntry& skill);

    bool _loading = true;
    QList<SkillEntry> _skills;
    QStackedLayout* _stack;
    QTabBar* _tabs = nullptr;
    framework::KeyedCards* _rows = nullptr;
    framework::VirtualListView* _list = nullptr;
    QLabel* _skillsEmpty = nullptr;
};

}  // namespace quintarel
