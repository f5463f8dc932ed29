#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QStackedLayout;

namespace framework {
class VirtualListView;
}

namespace velmora {

class SkillListDelegate;
class SkillListModel;
struct SkillListRow;

// The frame both debug skill panels show their rows in: a header bar (a sparkle, the title, a
// chip with the count, on the accent's faint tint with a line below) over a virtual list of the
// rows, or "暂无技能" when the panel has nothing to list. UI thread.
class SkillListPane : public QWidget {
    Q_OBJECT
public:
    SkillListPane(const QString& title, std::function<void(const QString&)> onToggle,
                  std::function<void(const QString&)> onTest, QWidget* parent = nullptr);
    ~SkillListPane() override;

    // Replaces the rows; `empty` shows the empty state instead of the list.
    void show(QList<SkillListRow> rows, int count, bool empty);

    framework::VirtualListView* list() const { return _list; }
    const SkillListModel& model() const { return *_model; }

private:
    SkillListModel* _model = nullptr;
    std::unique_ptr<SkillListDelegate> _delegate;
    framework::VirtualListView* _list = nullptr;
    QLabel* _count = nullptr;
    QStackedLayout* _body = nullptr;
};

}  // namespace velmora
