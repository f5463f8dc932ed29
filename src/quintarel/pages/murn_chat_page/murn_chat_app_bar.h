#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace framework {
struct ColorScheme;
class ElidedLabel;
}  // namespace framework

namespace quintarel {

class MurnChatPageHost;

// The murn chat page's app bar: back (disabled while exiting; runs _handleExit), the title
// ("助理对话" without a murn, else the murn's icon and "name · session title" elided) and the
// tiles file browser, extended workspaces (only with a store), new session and murn settings.
// It follows the active session's title and the extended workspace store by itself; the page
// calls refresh() when it rebuilds; the tiles keep their place in the Tab order, and a tile that
// had the keyboard keeps it. The host must outlive the bar. UI thread.
class MurnChatAppBar : public QWidget {
    Q_OBJECT
public:
    explicit MurnChatAppBar(MurnChatPageHost& host, QWidget* parent = nullptr);

    // A small rounded square with an icon and a tooltip; highlighted while active, disabled
    // without `onTap`.
    static QToolButton* _buildAppBarToggle(bool active, const framework::ColorScheme& scheme,
                                           const QString& icon, std::function<void()> onTap,
                                           const QString& tooltip, QWidget* parent);

    void refresh();

    QToolButton* backButton() const { return _back; }
    QString titleText() const;
    QToolButton* fileBrowserTile() const { return _fileBrowser; }
    // Null without an extended workspace store.
    QToolButton* extendedWorkspacesTile() const { return _extended; }
    QToolButton* newSessionTile() const { return _newSession; }
    QToolButton* settingsTile() const { return _settings; }

private:
    void rebuildTiles();
    void refreshTitle();
    void followSession();
    void followStore();

    MurnChatPageHost& _host;
    QToolButton* _back = nullptr;
    QLabel* _icon = nullptr;
    framework::ElidedLabel* _title = nullptr;
    QWidget* _tiles = nullptr;
    QToolButton* _fileBrowser = nullptr;
    QToolButton* _extended = nullptr;
    QToolButton* _newSession = nullptr;
    QToolButton* _settings = nullptr;
    QPointer<QObject> _session;
    QMetaObject::Connection _sessionConnection;
    QPointer<QObject> _store;
    QMetaObject::Connection _storeConnection;
};

}  // namespace quintarel
