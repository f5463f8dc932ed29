#pragma once

#include <QWidget>
#include <optional>

#include "quintarel/widgets/hub/hub_services.h"

class QHBoxLayout;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace framework {
class CommonAlertDialog;
}

namespace quintarel {

class MarketHomeTab;

// The skill hub: "发现专长" (the market home tab), "我的专长" (every skill of the Murn) and
// "我创建的" (the Murn's own skills by source). From 720 px wide a rail of the three with labels
// beside a header with the title, the Murn pills and, in a dialog, a close button; narrower an app
// bar with a tab bar (text only on a mini screen). The tab area waits for the skill store's first
// initialize. A change of the active Murn refreshes the skill store, then the plug-in store.
// The stores are the locator's; the hub never disposes them. UI thread.
class MurnSkillHub : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 720;

    MurnSkillHub(bool presentation, HubServices services, QWidget* parent = nullptr);

    bool isPresentation() const { return _presentation; }
    bool isDesktop() const { return _desktop; }
    bool isReady() const { return _ready; }
    int currentTab() const { return _currentTab; }
    void setCurrentTab(int index);
    // Null until the tabs show.
    MarketHomeTab* marketHomeTab() const { return _home; }
    QStackedWidget* tabs() const { return _tabs; }
    QWidget* pills() const { return _pills; }
    int murnSwitches() const { return _switches; }

Q_SIGNALS:
    // The dialog's close button (and Esc inside the hub).
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _initStore();
    void _onActiveMurnChanged();
    void build();
    QWidget* buildTabArea();
    QWidget* _buildMurnPills(QWidget* parent);
    void rebuildPills();

    bool _presentation;
    HubServices _services;
    bool _desktop = true;
    bool _ready = false;
    int _currentTab = 0;
    std::optional<qint64> _lastMurnId;
    int _switches = 0;
    QWidget* _chrome = nullptr;
    QStackedWidget* _tabs = nullptr;
    MarketHomeTab* _home = nullptr;
    QWidget* _pills = nullptr;
    QList<QToolButton*> _rail;
    QTabBar* _tabBar = nullptr;
};

// The hub over `services` in a dialog over `context`'s window, 24 px in from its sides and 32
// from top and bottom, with rounded corners; Esc and the close button close it. Over a shown
// window it is a layer of that window, else a window of its own.
class MurnSkillHubDialog {
public:
    static framework::CommonAlertDialog* open(QWidget* context, HubServices services);
};

// The hub over `services` as a page: pushed on the nearest navigator, else shown as a window of
// its own.
class MurnSkillHubPage : public QWidget {
    Q_OBJECT
public:
    explicit MurnSkillHubPage(HubServices services, QWidget* parent = nullptr);
    static void open(QWidget* context, HubServices services);
};

}  // namespace quintarel
