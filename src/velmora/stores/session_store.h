#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/platform/completer.h"
#include "models/api/session_api.h"
#include "models/research/user_session.h"
#include "velmora/core/session/session.h"
#include "velmora/stores/session_sync_binding.h"

class QTimer;

namespace velmora {

class SessionManager;
class SessionStorage;

// The signed-in account's chat sessions on the server: lists them (falling back to the account's
// local sessions when the server cannot be reached), pushes every session a bound session
// manager saves after a debounce, and restores a session by uuid from the local database or the
// server. One instance per login; the account id is the signed-in user's. Upsert failures are
// logged as non-critical and never reach the caller. dispose() must have completed before the
// store is destroyed: it sends the pending upserts, waits for every upsert in flight and detaches
// the bindings. UI thread only.
class SessionStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<models::UserSession> sessions READ sessions NOTIFY sessionsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // No operation loads more pages.
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore CONSTANT)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY isOfflineChanged)
    // Only the first page is ever loaded.
    Q_PROPERTY(int currentPage READ currentPage CONSTANT)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)
    Q_PROPERTY(
        std::optional<models::UserSession> latestSession READ latestSession NOTIFY sessionsChanged)
public:
    static constexpr std::chrono::milliseconds kUpsertDebounce{3000};
    static constexpr int kLocalKeepDays = 30;
    // Before initialize().
    static constexpr int kDefaultTableType = 29;

    SessionStore(std::shared_ptr<models::SessionApi> api, SessionStorage& storage,
                 QString accountId, std::chrono::milliseconds upsertDebounce = kUpsertDebounce,
                 QObject* parent = nullptr);
    ~SessionStore() override;

    const QList<models::UserSession>& sessions() const { return _sessions; }
    bool isLoading() const { return _isLoading; }
    bool isLoadingMore() const { return false; }
    const std::optional<QString>& errorMessage() const { return _errorMessage; }
    bool isOffline() const { return _isOffline; }
    int currentPage() const { return 1; }
    bool hasMore() const { return _hasMore; }
    bool isEmpty() const { return !_isLoading && _sessions.isEmpty(); }
    std::optional<models::UserSession> latestSession() const;
    int tableType() const { return _tableType; }

    // Switches to table type 43, then loads the first page.
    QCoro::Task<> initialize(qint64 userId, qint64 twinId);
    // The first page of the current table type; a call while one runs returns at once. A server
    // failure lists the account's local sessions instead (keeping the list when it has none),
    // sets errorMessage and isOffline.
    QCoro::Task<> loadSessions(qint64 userId, qint64 twinId);

    // Subscribes to the manager's saves (replacing an earlier binding of that manager); each
    // save schedules a debounced upsert with the session's ids, else the providers' values.
    std::shared_ptr<SessionSyncBinding> attachToSessionManager(
        SessionManager& manager, QString sandboxId, std::function<qint64()> twinIdProvider,
        std::function<qint64()> userIdProvider);

    // Pushes one session now (record id -1 for a new record). A save of a session whose upsert
    // is in flight is sent once that one ends; the call completes when it has been sent.
    QCoro::Task<> upsertSession(qint64 recordId, qint64 userId, qint64 twinId, Session session,
                                std::optional<qint64> keyId = std::nullopt);
    // Cancels the session's pending debounce and pushes it now.
    QCoro::Task<> flushUpsert(qint64 recordId, qint64 userId, qint64 twinId, Session session,
                              qint64 keyId);
    // The account's local copy when it has messages, else the server's (cached locally), its
    // paths confined to the account directory; none when neither has it or the server part
    // fails. A failure of the local lookup reaches the caller.
    QCoro::Task<std::optional<Session>> restoreSession(qint64 userId, qint64 twinId, QString uuid);

    // Sends the pending upserts at once, waits for every upsert in flight, detaches the bindings,
    // then deletes local sessions not updated for 30 days.
    QCoro::Task<> dispose();

    // Its observables and computed values, one "name: value" per line.
    QString toString() const;

Q_SIGNALS:
    void sessionsChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void isOfflineChanged();
    void hasMoreChanged();
    void isEmptyChanged();

private:
    struct UpsertRequest {
        qint64 recordId = -1;
        qint64 userId = -1;
        qint64 twinId = -1;
        Session session;
        std::optional<qint64> keyId;
    };
    struct PendingUpsert {
        QTimer* timer = nullptr;
        UpsertRequest request;
    };
    // A save that waits for the session's upsert in flight, and who waits for it being sent.
    struct QueuedUpsert {
        UpsertRequest request;
        QList<framework::Completer<bool>> waiters;
    };

    void scheduleUpsert(UpsertRequest request);
    void cancelPending(const QString& sessionId);
    QCoro::Task<> sendUpsert(UpsertRequest request);
    void detach(SessionSyncBinding& binding);
    void loadLocalFallback();
    void cleanupOldLocalSessions();
    bool isAccountSession(const Session& session) const;
    void setSessions(QList<models::UserSession> sessions);
    void setLoading(bool loading);
    void setOffline(bool offline);
    void setErrorMessage(std::optional<QString> message);
    void setHasMore(bool hasMore);
    void finishUpsert();

    std::shared_ptr<models::SessionApi> _api;
    SessionStorage& _storage;
    QString _accountId;
    std::chrono::milliseconds _upsertDebounce;
    QHash<QString, PendingUpsert> _pending;
    QSet<QString> _syncing;
    QHash<QString, QueuedUpsert> _queued;
    int _upsertsInFlight = 0;
    std::vector<framework::Completer<bool>> _idleWaiters;
    QList<models::UserSession> _sessions;
    bool _isLoading = false;
    std::optional<QString> _errorMessage;
    bool _isOffline = false;
    bool _hasMore = true;
    int _tableType = kDefaultTableType;
    QHash<const SessionManager*, std::shared_ptr<SessionSyncBinding>> _bindings;
};

}  // namespace velmora
