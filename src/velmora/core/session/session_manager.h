#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "velmora/core/session/session.h"

namespace velmora {

class SessionStorage;

// The sessions of one agent sandbox: creates, selects, loads, forks and saves them through the
// session database. Storage failures reach the caller and leave the list and the current
// session as they were. UI thread only.
class SessionManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<velmora::Session> sessions READ sessions NOTIFY sessionsChanged)
    Q_PROPERTY(std::optional<velmora::Session> currentSession READ currentSession NOTIFY
                   currentSessionChanged)
public:
    // Called after every explicit save with the saved session; not waited for. A failure is
    // logged "onSessionSaved listener failed (non-critical): …".
    using SessionSavedListener = std::function<QCoro::Task<>(Session)>;

    explicit SessionManager(QString sandboxId, QObject* parent = nullptr);
    SessionManager(QString sandboxId, SessionStorage& storage, QObject* parent = nullptr);

    const QString& sandboxId() const { return _sandboxId; }
    // Newest first for the sessions this manager puts in.
    const QList<Session>& sessions() const { return _sessions; }
    const std::optional<Session>& currentSession() const { return _currentSession; }

    // A new session, stored, then first in the list and current.
    Session createSession(const std::optional<QString>& title = std::nullopt);
    // Makes the session current, appending it when the list holds none of its id.
    void selectSession(const Session& session);
    // The stored session, now current and in the list (in place of one with its id, else
    // first); none, with nothing changed, when the database lacks it.
    std::optional<Session> loadSession(const QString& id);
    // A stored fork of the current session, now first in the list and current. Throws
    // StateError "No current session to fork" without one.
    Session forkSession();
    // Stores the session (refreshing its summary), puts it in the list (in place, else first),
    // makes it current when none or the same one is, writes the recovery checkpoint when it is
    // then current, and starts the listeners.
    void saveSession(Session session);

    // Returns the handle that removes the listener again.
    quint64 addSessionSavedListener(SessionSavedListener listener);
    // No effect for an unknown handle.
    void removeSessionSavedListener(quint64 handle);

    // Drops the listeners, the list and the current session.
    void dispose();

Q_SIGNALS:
    void sessionsChanged();
    void currentSessionChanged();

private:
    void putInList(const Session& session);
    void writeCheckpoint(const Session& session);

    QString _sandboxId;
    SessionStorage& _storage;
    QList<Session> _sessions;
    std::optional<Session> _currentSession;
    QList<std::pair<quint64, SessionSavedListener>> _listeners;
    quint64 _nextListener = 1;
};

}  // namespace velmora
