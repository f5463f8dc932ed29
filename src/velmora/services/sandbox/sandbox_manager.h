#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/platform/async_mutex.h"
#include "velmora/core/provider/models/ordered_map.h"
#include "velmora/core/sandbox/sandbox_event.h"
#include "velmora/services/sandbox/sandbox.h"

namespace framework {
class ServiceLocator;
}

namespace velmora {

class SessionManager;
class TodoListStore;

using SandboxMap = OrderedMap<Sandbox>;

// The open agent chats of the application, one sandbox each, and the one the user works in.
// Creates sandboxes for a new chat or an existing session, switches between them (storing the
// session of the chat that is left), closes them (stopping a running turn, storing the session
// and disposing the scope) and reports each change as sandboxEvent. Actions run one at a time,
// in call order. An action notifies sandboxesChanged and activeSandboxIdChanged once each, at
// its end, after its events; the state is current when an event is emitted. Registered once in
// the global locator, which must outlive it. UI thread only.
class SandboxManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(velmora::SandboxMap sandboxes READ sandboxes NOTIFY sandboxesChanged)
    Q_PROPERTY(
        std::optional<QString> activeSandboxId READ activeSandboxId NOTIFY activeSandboxIdChanged)

public:
    explicit SandboxManager(framework::ServiceLocator& global, QObject* parent = nullptr);
    ~SandboxManager() override;

    // In insertion order; replacing a sandbox keeps its place.
    const SandboxMap& sandboxes() const { return _sandboxes; }
    const std::optional<QString>& activeSandboxId() const { return _activeSandboxId; }

    // Computed from the two above (they change with sandboxesChanged or activeSandboxIdChanged).
    std::optional<Sandbox> activeSandbox() const;
    QList<Sandbox> sandboxList() const { return _sandboxes.values(); }
    QList<Sandbox> runningSandboxes() const;
    int runningCount() const { return int(runningSandboxes().size()); }
    // Idle or running, other than the active one.
    QList<Sandbox> backgroundSandboxes() const;
    // Idle or running, the active one included.
    int backgroundCount() const;
    bool hasActiveSandbox() const { return activeSandbox().has_value(); }
    // The active sandbox's, or null without one.
    std::shared_ptr<SessionManager> activeSessionManager() const;
    std::shared_ptr<TodoListStore> activeTodoListStore() const;

    // A new sandbox over a new session of that title, not yet active. A failure to build its
    // scope reaches the caller and adds nothing.
    QCoro::Task<Sandbox> createSandbox(framework::Json metadata, QString title,
                                       std::optional<QString> workspacePath = std::nullopt);
    // The sandbox that holds a session of that id, else a new one over `session` itself.
    QCoro::Task<Sandbox> createSandboxFromSession(std::shared_ptr<Session> session,
                                                  framework::Json metadata);
    // Stores the session of the sandbox that is left. Throws StateError "Sandbox not found: <id>"
    // or "Cannot switch to closed sandbox: <id>", changing nothing.
    QCoro::Task<> switchToSandbox(QString sandboxId);
    // Stops its running turn, stores its session (a failed save is only logged), disposes its
    // scope and removes it; the earliest remaining sandbox becomes active when it was. Throws
    // StateError "Cannot close a running sandbox: <id>"; an unknown id only warns.
    QCoro::Task<> closeSandbox(QString sandboxId);
    // Closes every sandbox as closeSandbox does, without events, and leaves none active.
    QCoro::Task<> clearAll();
    QCoro::Task<> dispose();

    // Each member as "name: value", one per line, separated by commas.
    QString toString() const;

Q_SIGNALS:
    void sandboxesChanged();
    void activeSandboxIdChanged();
    void sandboxEvent(const velmora::SandboxEvent& event);

private:
    Session _createSession(const QString& title);
    void _updateSessionManager(const std::shared_ptr<Session>& session);
    QCoro::Task<> _stopRunningTurn(Sandbox sandbox);
    QCoro::Task<> _saveSandboxState(Sandbox sandbox);
    // Stops its turn, stores its session and disposes its scope; never fails.
    QCoro::Task<> _release(Sandbox sandbox);
    QCoro::Task<> _switchTo(QString sandboxId);
    QCoro::Task<Sandbox> _addSandbox(std::shared_ptr<Session> session, framework::Json metadata);
    void _emitEvent(SandboxEventType type, const QString& sandboxId);

    void _put(const Sandbox& sandbox);
    void _remove(const QString& sandboxId);
    void _setActive(std::optional<QString> sandboxId);
    // Notifies the changes made since the last call, once per observable.
    void _publish();

    framework::ServiceLocator& _global;
    framework::AsyncMutex _actions;
    SandboxMap _sandboxes;
    std::optional<QString> _activeSandboxId;
    bool _sandboxesDirty = false;
    bool _activeDirty = false;
};

}  // namespace velmora
