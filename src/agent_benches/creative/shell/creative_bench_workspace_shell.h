#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QStackedWidget;
class QTabBar;

namespace agent_benches {

// The selected tab of the bench's right panel. Owned by the host, so the selection outlives the
// shell's rebuilds.
class CreativeBenchTabController : public QObject {
    Q_OBJECT
public:
    explicit CreativeBenchTabController(int count, QObject* parent = nullptr);

    int currentIndex() const { return _index; }
    int count() const { return _count; }
    // Out of range indices are ignored.
    void setCurrentIndex(int index);
    // Keeps the selection when it still exists, else selects the first tab.
    void setCount(int count);

Q_SIGNALS:
    void currentIndexChanged(int index);

private:
    int _count;
    int _index = 0;
};

struct CreativeBenchWorkspaceModule {
    QString label;
    QString icon;  // a kit icon name, drawn outlined
    QWidget* content = nullptr;
};

// What the host builds the shell from, in the order the screen uses it. The shell takes the
// widgets over; a rebuild keeps the ones given again and deletes the others.
struct CreativeBenchWorkspaceContent {
    QWidget* chatPanel = nullptr;
    QWidget* codeView = nullptr;
    QWidget* previewView = nullptr;
    CreativeBenchTabController* tabController = nullptr;
    QList<QWidget*> trailingActions;
    QList<QWidget*> previewActions;  // shown only while the first tab is selected
    QList<CreativeBenchWorkspaceModule> extraModules;
    std::function<void()> onCreateNew;
    std::function<void()> onShowHistory;
};

// The bench's screen frame: the app bar "创作工作台" with "新建表单" and "历史表单", the chat
// panel on the left and the tabbed right panel ("预览", "代码", then the extra modules) with
// their actions. Holds nothing but what the host last gave it. UI thread.
class CreativeBenchWorkspaceShell : public QWidget {
    Q_OBJECT
public:
    explicit CreativeBenchWorkspaceShell(QWidget* parent = nullptr);

    // Builds the screen again from `content`.
    void setContent(CreativeBenchWorkspaceContent content);

    // "预览", "代码", then the extra modules.
    QList<CreativeBenchWorkspaceModule> _modules() const;
    QWidget* _rightPanel() const { return _panel; }
    QTabBar* tabBar() const { return _tabBar; }
    QStackedWidget* pages() const { return _pages; }

private:
    QWidget* _buildRightPanel();
    // The preview actions and the gaps by the selected tab, without a rebuild.
    void _updateHeader();
    static QList<QWidget*> _widgetsOf(const CreativeBenchWorkspaceContent& content);

    CreativeBenchWorkspaceContent _content;
    QWidget* _body = nullptr;
    QWidget* _panel = nullptr;
    QTabBar* _tabBar = nullptr;
    QStackedWidget* _pages = nullptr;
    QWidget* _previewGap = nullptr;
    QWidget* _trailingGap = nullptr;
    QPointer<CreativeBenchTabController> _tabs;
    QMetaObject::Connection _tabsChanged;
};

}  // namespace agent_benches
