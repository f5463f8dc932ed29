#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>

#include "quintarel/widgets/hub/hub_services.h"

class QLabel;
class QStackedLayout;
class QStackedWidget;
class QTabBar;

namespace framework {
class KeyedCards;
class VirtualListView;
}  // namespace framework

namespace quintarel {

class HubSearchField;

// One installed plug-in of the served Murn as the plug-ins panel lists it.
struct InstalledPluginEntry {
    QString key;  // the plug-in id
    QString title;
    QString subtitle;
    std::optional<QString> group;
    bool busy = false;
};

// The installed plug-ins in the user's order: the hub items that are installed or being
// uninstalled, then every other installed id made readable; the saved order (read once at start
// under "murn_agent_order_" + the served Murn id or "default", raw, as JSON array text) first.
// While the search is empty each card offers up and down, and a move stores the shown order.
// "卸载" asks through the panel. UI thread.
class InstalledAgentsTab : public QWidget {
    Q_OBJECT
public:
    InstalledAgentsTab(HubServices services,
                       std::function<void(QString id, QString title)> confirmUninstall,
                       QWidget* parent = nullptr);
    ~InstalledAgentsTab() override;

    // The entries in the order they show, filtered by the search text.
    const QList<InstalledPluginEntry>& shown() const { return _shown; }
    const QStringList& savedOrder() const { return _savedOrder; }
    HubSearchField* searchField() const { return _search; }
    framework::VirtualListView* list() const { return _list; }
    // 0 loading, 1 error, 2 empty, 3 list (with "未找到匹配的插件" when nothing matches).
    int page() const;
    void move(const QString& key, int delta);

    // my-tool_x → My Tool X.
    static QString readableId(const QString& id);

private:
    void follow();
    QWidget* makeCard(int index);

    HubServices _services;
    std::function<void(QString, QString)> _confirmUninstall;
    QStringList _savedOrder;
    QString _filter;
    QList<InstalledPluginEntry> _shown;
    quint64 _revision = 0;
    HubSearchField* _search;
    QStackedLayout* _stack;
    QLabel* _errorText;
    QLabel* _noMatch;
    framework::KeyedCards* _cards;
    framework::VirtualListView* _list;
};

// The plug-ins tab of the Murn settings dialog: "已安装" and "市场" (the toolbox hub). Without a
// plug-in hub store a notice instead. Starting it starts the store's initialize without
// waiting. An uninstall asks "卸载插件" first and then toasts "已卸载" (or "卸载失败" when the id
// is still installed). UI thread.
class PluginsPanel : public QWidget {
    Q_OBJECT
public:
    explicit PluginsPanel(HubServices services, QWidget* parent = nullptr);

    QTabBar* tabBar() const { return _tabBar; }
    QStackedWidget* tabs() const { return _tabs; }
    InstalledAgentsTab* installedTab() const { return _installed; }
    void _confirmUninstall(const QString& pluginId, const QString& title);

private:
    HubServices _services;
    QTabBar* _tabBar = nullptr;
    QStackedWidget* _tabs = nullptr;
    InstalledAgentsTab* _installed = nullptr;
};

}  // namespace quintarel
