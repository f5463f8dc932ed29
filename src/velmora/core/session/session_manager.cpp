#include "velmora/core/session/session_manager.h"

#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "velmora/core/session/session_logging.h"
#include "velmora/core/session/session_storage.h"

namespace velmora {

using framework::Json;

namespace {

// The checkpoint's scope numbers are always 0, so every manager shares this one row.
const QString kCheckpointKey = QStringLiteral("recovery_0_0_0");

QCoro::Task<> runListener(SessionManager::SessionSavedListener listener, Session session) {
    try {
        co_await listener(std::move(session));
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraSession).noquote()
            << QStringLiteral("onSessionSaved listener failed (non-critical): ") +
                   QString::fromUtf8(e.what());
    }
}

}  // namespace

SessionManager::SessionManager(QString sandboxId, QObject* parent)
    : SessionManager(std::move(sandboxId), SessionStorage::instance(), parent) {}

SessionManager::SessionManager(QString sandboxId, SessionStorage& storage, QObject* parent)
    : QObject(parent), _sandboxId(std::move(sandboxId)), _storage(storage) {}

Session SessionManager::createSession(const std::optional<QString>& title) {
    qCInfo(lcVelmoraSession).noquote()
        << QStringLiteral("Creating new session") +
               (title ? QStringLiteral(" with title: ") + *title : QString());
    Session session = Session::create(title);
    _storage.saveSession(session);
    _sessions.prepend(session);
    _currentSession = session;
    Q_EMIT sessionsChanged();
    Q_EMIT currentSessionChanged();
    qCInfo(lcVelmoraSession).noquote() << "Session created:" << session.id;
    return session;
}

void SessionManager::selectSession(const Session& session) {
    qCInfo(lcVelmoraSession).noquote()
        << QStringLiteral("Selecting session: %1 (%2)").arg(session.id, session.title);
    if (!_sessions.contains(session)) {
        qCWarning(lcVelmoraSession) << "Session not in list, adding it";
        _sessions.append(session);
        Q_EMIT sessionsChanged();
    }
    _currentSession = session;
    Q_EMIT currentSessionChanged();
}

std::optional<Session> SessionManager::loadSession(const QString& id) {
    qCInfo(lcVelmoraSession).noquote() << "Loading session:" << id;
    std::optional<Session> session = _storage.loadSession(id);
    if (!session) {
        qCWarning(lcVelmoraSession).noquote() << "Session not found:" << id;
        return std::nullopt;
    }
    putInList(*session);
    _currentSession = session;
    Q_EMIT sessionsChanged();
    Q_EMIT currentSessionChanged();
    qCInfo(lcVelmoraSession).noquote() << "Session loaded:" << id;
    return session;
}

Session SessionManager::forkSession() {
    if (!_currentSession) throw framework::StateError(QStringLiteral("No current session to fork"));
    qCInfo(lcVelmoraSession).noquote() << "Forking session:" << _currentSession->id;
    Session fork = _currentSession->fork();
    _storage.saveSession(fork);
    const QString from = _currentSession->id;
    _sessions.prepend(fork);
    _currentSession = fork;
    Q_EMIT sessionsChanged();
    Q_EMIT currentSessionChanged();
    qCInfo(lcVelmoraSession).noquote()
        << QStringLiteral("Session forked: %1 from %2").arg(fork.id, from);
    return fork;
}

void SessionManager::saveSession(Session session) {
    qCDebug(lcVelmoraSession).noquote()
        << QStringLiteral("Saving explicit session: %1 (sandbox=%2)").arg(session.id, _sandboxId);
    _storage.saveSession(session);

    putInList(session);
    const bool current = !_currentSession || _currentSession->id == session.id;
    if (current) _currentSession = session;
    Q_EMIT sessionsChanged();
    if (current) {
        Q_EMIT currentSessionChanged();
        writeCheckpoint(session);
    }

    const auto listeners = _listeners;  // a listener added or removed now counts from the next save
    for (const auto& entry : listeners) {
        framework::fireAndForget(runListener(entry.second, session),
                                 QStringLiteral("onSessionSaved listener"));
    }
    qCDebug(lcVelmoraSession).noquote()
        << QStringLiteral("Explicit session saved: %1 (sandbox=%2)").arg(session.id, _sandboxId);
}

void SessionManager::putInList(const Session& session) {
    const qsizetype index = _sessions.indexOf(session);
    if (index >= 0) {
        _sessions[index] = session;
    } else {
        _sessions.prepend(session);
    }
}

void SessionManager::writeCheckpoint(const Session& session) {
    const Json checkpoint = {{"sessionId", session.id},
                             {"title", session.title},
                             {"createdAt", session.createdAt.toMSecsSinceEpoch()},
                             {"lastActivityAt", session.updatedAt.toMSecsSinceEpoch()},
                             {"messageCount", session.messages.size()},
                             {"lastAgentId", framework::json::orNull(session.currentAgentId)},
                             {"workingDirectory", framework::json::orNull(session.workspacePath)}};
    try {
        _storage.saveKV(kCheckpointKey, QString::fromStdString(checkpoint.dump()));
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraSession).noquote()
            << QStringLiteral("Failed to save recovery checkpoint: ") + QString::fromUtf8(e.what());
    }
}

quint64 SessionManager::addSessionSavedListener(SessionSavedListener listener) {
    const quint64 handle = _nextListener++;
    _listeners.append({handle, std::move(listener)});
    return handle;
}

void SessionManager::removeSessionSavedListener(quint64 handle) {
    _listeners.removeIf([handle](const auto& entry) { return entry.first == handle; });
}

void SessionManager::dispose() {
    _listeners.clear();
    _sessions.clear();
    _currentSession.reset();
    Q_EMIT sessionsChanged();
    Q_EMIT currentSessionChanged();
}

}  // namespace velmora
