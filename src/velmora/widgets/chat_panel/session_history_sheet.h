#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/platform/virtual_list_delegate.h"
#include "models/research/user_session.h"
#include "velmora/core/session/session.h"

class QLabel;
class QStackedLayout;
class QToolButton;

namespace framework {
class VirtualListView;
}

namespace velmora {

class SessionManager;

// The server sessions a host shows in the history sheet instead of the local ones; changed()
// tells the sheet to read them again.
class ServerSessionList : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    const QList<models::UserSession>& sessions() const { return _sessions; }
    void setSessions(QList<models::UserSession> sessions);

Q_SIGNALS:
    void changed();

private:
    QList<models::UserSession> _sessions;
};

// One card of the history sheet.
struct SessionHistoryEntry {
    QString key;
    QString title;
    QString subtitle;
    bool current = false;
    bool fork = false;
    int source = 0;  // the index in the sheet's local or server list
};

// The content of the "历史会话" sheet. Local mode lists the manager's sessions that are not
// archived, newest update first, with "分支" while there is a current session; server mode
// lists the host's server sessions in their order (a spinner while `isLoading` answers true).
// The cards follow the sessions as they change. A tap runs the host's callback with the entry;
// the sheet itself switches nothing. Titles and subtitles are plain text. UI thread only; the
// manager and the list must outlive the sheet.
class SessionHistorySheet : public QWidget, private framework::VirtualListDelegate {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(const Session&)> onLocal;
        std::function<void(const models::UserSession&)> onServer;
        std::function<void()> onFork;
    };

    // Local mode.
    SessionHistorySheet(SessionManager& manager, Callbacks callbacks, QWidget* parent = nullptr);
    // Server mode; `manager` names the current session, when there is one.
    SessionHistorySheet(ServerSessionList& sessions, std::function<bool()> isLoading,
                        SessionManager* manager, Callbacks callbacks, QWidget* parent = nullptr);

    bool isServerMode() const { return _server != nullptr; }
    const QList<SessionHistoryEntry>& entries() const { return _entries; }
    QToolButton* forkButton() const { return _fork; }
    QLabel* emptyLabel() const { return _empty; }
    framework::VirtualListView* list() const { return _list; }
    // Runs the tap of the entry at `row`.
    void activate(int row);
    // Reads the sessions again.
    void rebuild();

private:
    class EntryModel;

    void build();
    QWidget* createWidget(int kind, QWidget* parent) override;
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash& state) override;
    void releaseWidget(QWidget* widget, QVariantHash& state) override;
    int estimateHeight(const QModelIndex& index, int width) const override;

    QPointer<SessionManager> _manager;
    QPointer<ServerSessionList> _server;
    std::function<bool()> _isLoading;
    Callbacks _callbacks;
    QList<Session> _localSessions;
    QList<SessionHistoryEntry> _entries;
    EntryModel* _model = nullptr;
    framework::VirtualListView* _list = nullptr;
    QToolButton* _fork = nullptr;
    QLabel* _empty = nullptr;
    QWidget* _spinner = nullptr;
    QStackedLayout* _body = nullptr;
};

}  // namespace velmora
