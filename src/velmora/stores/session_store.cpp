#include "velmora/stores/session_store.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <utility>

#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/stores/server_session_codec.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

namespace {

constexpr int kSyncTableType = models::SessionApi::kAgentChatTableType;

QString idsText(qint64 userId, qint64 twinId) {
    return QStringLiteral("userId=") + QString::number(userId) + QStringLiteral(" twinId=") +
           QString::number(twinId);
}

}  // namespace

SessionStore::SessionStore(std::shared_ptr<models::SessionApi> api, SessionStorage& storage,
                           QString accountId, std::chrono::milliseconds upsertDebounce,
                           QObject* parent)
    : QObject(parent),
      _api(std::move(api)),
      _storage(storage),
      _accountId(std::move(accountId)),
      _upsertDebounce(upsertDebounce) {}

SessionStore::~SessionStore() {
    // The managers outlive no listener into a store that is gone.
    for (const auto& binding : _bindings.values()) binding->dispose();
}

std::optional<models::UserSession> SessionStore::latestSession() const {
    if (_sessions.isEmpty()) return std::nullopt;
    return _sessions.first();
}

QCoro::Task<> SessionStore::initialize(qint64 userId, qint64 twinId) {
    _tableType = kSyncTableType;
    auto loading = loadSessions(userId, twinId);
    co_await std::move(loading);
}

QCoro::Task<> SessionStore::loadSessions(qint64 userId, qint64 twinId) {
    if (_isLoading) co_return;
    setLoading(true);
    setErrorMessage(std::nullopt);
    try {
        auto request = _api->querySessionPage(userId, twinId, 1, _tableType);
        const framework::PageResult<models::UserSession> page = co_await std::move(request);
        setSessions(page.result.value_or(QList<models::UserSession>{}));
        setHasMore(page.hasMore());
        setOffline(false);
        qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Loaded ") +
                                                QString::number(_sessions.size()) +
                                                QStringLiteral(" sessions from server");
    } catch (...) {
        const QString error = framework::errorText(std::current_exception());
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to load sessions from server: ") + error;
        setErrorMessage(error);
        loadLocalFallback();
        setOffline(true);
    }
    setLoading(false);
}

void SessionStore::loadLocalFallback() {
    try {
        QList<models::UserSession> local;
        for (const Session& session : _storage.loadAllSessions()) {
            // The database is shared by every account of this machine.
            if (!isAccountSession(session)) continue;
            local.append(ServerSessionCodec::toUserSession(session, _tableType, std::nullopt));
        }
        if (local.isEmpty()) return;
        setSessions(std::move(local));
        qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Loaded ") +
                                                QString::number(_sessions.size()) +
                                                QStringLiteral(" sessions from local fallback");
    } catch (...) {
        qCCritical(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to load local fallback sessions: ") +
                   framework::errorText(std::current_exception());
    }
}

std::shared_ptr<SessionSyncBinding> SessionStore::attachToSessionManager(
    SessionManager& manager, QString sandboxId, std::function<qint64()> twinIdProvider,
    std::function<qint64()> userIdProvider) {
    if (const auto existing = _bindings.value(&manager)) existing->dispose();
    auto slot = std::make_shared<std::weak_ptr<SessionSyncBinding>>();
    // Runs to its end without suspending, so its captures outlive every use.
    auto listener = [store = QPointer<SessionStore>(this), slot, twinIdProvider,
                     userIdProvider](Session saved) -> QCoro::Task<> {
        const std::shared_ptr<SessionSyncBinding> binding = slot->lock();
        if (!store || !binding || binding->isDisposed()) co_return;
        const qint64 userId =
            saved.userId >= 1 ? saved.userId : (userIdProvider ? userIdProvider() : -1);
        const qint64 twinId =
            saved.twinId >= 1 ? saved.twinId : (twinIdProvider ? twinIdProvider() : -1);
        if (userId < 0 && twinId < 0) {
            qCWarning(lcVelmoraStore).noquote()
                << QStringLiteral("Skipping cloud sync schedule: invalid ") +
                       idsText(userId, twinId);
            co_return;
        }
        binding->trackSessionId(saved.id);
        store->scheduleUpsert({-1, userId, twinId, std::move(saved), std::nullopt});
    };
    const quint64 handle = manager.addSessionSavedListener(std::move(listener));
    auto binding = std::make_shared<SessionSyncBinding>(
        &manager, handle, sandboxId, [this](SessionSyncBinding& b) { detach(b); });
    *slot = binding;
    _bindings.insert(&manager, binding);
    qCDebug(lcVelmoraStore).noquote()
        << QStringLiteral("SessionStore attached to SessionManager via multicast (tableType=") +
               QString::number(kSyncTableType) + QStringLiteral(", sandbox=") + sandboxId + u')';
    return binding;
}

void SessionStore::detach(SessionSyncBinding& binding) {
    auto it = _bindings.begin();
    while (it != _bindings.end() && it->get() != &binding) ++it;
    if (it == _bindings.end()) return;
    _bindings.erase(it);
    for (const QString& id : binding.trackedSessionIds()) cancelPending(id);
    if (SessionManager* manager = binding.manager()) {
        manager->removeSessionSavedListener(binding.listener());
    }
    qCDebug(lcVelmoraStore).noquote()
        << QStringLiteral("SessionStore detached from SessionManager (sandbox=") +
               binding.sandboxId() + u')';
}

void SessionStore::scheduleUpsert(UpsertRequest request) {
    const QString id = request.session.id;
    PendingUpsert& pending = _pending[id];
    if (!pending.timer) {
        pending.timer = new QTimer(this);
        pending.timer->setSingleShot(true);
        connect(pending.timer, &QTimer::timeout, this, [this, id] {
            const auto it = _pending.find(id);
            if (it == _pending.end()) return;
            PendingUpsert fired = std::move(*it);
            _pending.erase(it);
            fired.timer->deleteLater();
            UpsertRequest& r = fired.request;
            framework::fireAndForget(
                upsertSession(r.recordId, r.userId, r.twinId, std::move(r.session), std::nullopt),
                QStringLiteral("Session upsert"));
        });
    }
    pending.request = std::move(request);
    pending.timer->start(_upsertDebounce);
}

void SessionStore::cancelPending(const QString& sessionId) {
    const auto it = _pending.find(sessionId);
    if (it == _pending.end()) return;
    it->timer->stop();
    it->timer->deleteLater();
    _pending.erase(it);
}

QCoro::Task<> SessionStore::flushUpsert(qint64 recordId, qint64 userId, qint64 twinId,
                                        Session session, qint64 keyId) {
    cancelPending(session.id);
    auto upsert = upsertSession(recordId, userId, twinId, std::move(session), keyId);
    co_await std::move(upsert);
}

QCoro::Task<> SessionStore::upsertSession(qint64 recordId, qint64 userId, qint64 twinId,
                                          Session session, std::optional<qint64> keyId) {
    const QString id = session.id;
    if (userId < 0 && twinId < 0) {
        qCWarning(lcVelmoraStore).noquote() << QStringLiteral("Skipping cloud sync: invalid ") +
                                                   idsText(userId, twinId) +
                                                   QStringLiteral(" for session ") + id;
        co_return;
    }
    UpsertRequest request{recordId, userId, twinId, std::move(session), keyId};
    if (_syncing.contains(id)) {
        // The newest save goes out once the one in flight ends.
        qCDebug(lcVelmoraStore).noquote()
            << QStringLiteral("Session already syncing, sending after it: ") + id;
        QueuedUpsert& queued = _queued[id];
        queued.request = std::move(request);
        framework::Completer<bool> sent;
        queued.waiters.append(sent);
        auto done = sent.future();
        co_await done;
        co_return;
    }
    _syncing.insert(id);
    ++_upsertsInFlight;
    std::optional<UpsertRequest> next = std::move(request);
    QList<framework::Completer<bool>> waiters;
    while (next) {
        auto sending = sendUpsert(std::move(*next));
        co_await std::move(sending);
        next.reset();
        for (auto& waiter : std::exchange(waiters, {})) waiter.complete(true);
        if (const auto it = _queued.find(id); it != _queued.end()) {
            next = std::move(it->request);
            waiters = std::move(it->waiters);
            _queued.erase(it);
        }
    }
    _syncing.remove(id);
    finishUpsert();
}

QCoro::Task<> SessionStore::sendUpsert(UpsertRequest request) {
    const Session& session = request.session;
    try {
        const qint64 keyId =
            ServerSessionCodec::resolveKeyId(session, request.keyId, kSyncTableType);
        models::SessionSaveRequest save;
        save.prompts = ServerSessionCodec::promptsText(session);
        save.detail =
            framework::json::dump(ServerSessionCodec::detailDocument(session, kSyncTableType));
        save.message = ServerSessionCodec::finalMessage(session);
        if (keyId < 1) {
            qCWarning(lcVelmoraStore).noquote()
                << QStringLiteral("Skipping murn session cloud sync: missing keyId for session ") +
                       session.id;
            co_return;
        }
        if (!models::SessionApi::holdsConversation(save.prompts)) {
            qCDebug(lcVelmoraStore).noquote()
                << QStringLiteral("Nothing to store for session ") + session.id;
            co_return;
        }
        save.id = request.recordId;
        save.keyId = keyId;
        save.model = session.currentModelId.value_or(QString());
        save.title = session.title.isEmpty() ? QStringLiteral("未命名对话") : session.title;
        save.twinId = request.twinId;
        save.userId = request.userId;
        save.uuid = session.id;
        auto saving = _api->saveSession(std::move(save));
        co_await std::move(saving);

        const models::UserSession record =
            ServerSessionCodec::toUserSession(session, kSyncTableType, keyId);
        QList<models::UserSession> merged = _sessions;
        const auto same = std::find_if(merged.begin(), merged.end(), [&](const auto& listed) {
            return listed.uuid == record.uuid;
        });
        if (same != merged.end()) {
            *same = record;
        } else {
            merged.prepend(record);
        }
        setSessions(std::move(merged));
        qCDebug(lcVelmoraStore).noquote()
            << QStringLiteral("Session upserted to server: ") + session.id;
    } catch (...) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Session server upsert failed (non-critical): ") + session.id +
                   QStringLiteral(" - ") + framework::errorText(std::current_exception());
    }
}

void SessionStore::finishUpsert() {
    if (--_upsertsInFlight > 0) return;
    for (auto& waiter : std::exchange(_idleWaiters, {})) waiter.complete(true);
}

QCoro::Task<std::optional<Session>> SessionStore::restoreSession(qint64 userId, qint64 twinId,
                                                                 QString uuid) {
    const std::optional<Session> local = _storage.loadSession(uuid);
    // Another account's copy on this machine is neither shown nor replaced.
    const bool ownLocal = local && isAccountSession(*local);
    if (ownLocal && !local->messages.isEmpty()) {
        qCDebug(lcVelmoraStore).noquote()
            << QStringLiteral("Restored session from local cache: ") + uuid;
        co_return local;
    }
    if (ownLocal) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Local session cache is empty, fallback to cloud restore: ") + uuid;
    }
    try {
        qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Fetching session from cloud: ") + uuid;
        auto byUuid = _api->querySessionByUuid(userId, twinId, uuid);
        const std::optional<models::UserSession> record = co_await std::move(byUuid);
        if (!record) {
            qCWarning(lcVelmoraStore).noquote()
                << QStringLiteral("Session not found in cloud: ") + uuid;
            co_return std::nullopt;
        }
        Session session = ServerSessionCodec::toSession(*record, uuid);
        if (session.messages.isEmpty() && record->id > 0) {
            auto byId = _api->querySessionById(record->id);
            if (const std::optional<models::UserSession> full = co_await std::move(byId)) {
                session = ServerSessionCodec::toSession(*full, uuid);
            }
        }
        ServerSessionCodec::confineToAccount(
            session, UnifiedPathService::instance().getAccountDir(_accountId));
        if (local && !ownLocal) {
            qCWarning(lcVelmoraStore).noquote()
                << QStringLiteral(
                       "Session restored without a local copy (held by another "
                       "account): ") +
                       uuid;
            co_return session;
        }
        _storage.saveSession(session);
        qCInfo(lcVelmoraStore).noquote()
            << QStringLiteral("Session restored and cached locally: ") + uuid +
                   QStringLiteral(" (") + QString::number(session.messages.size()) +
                   QStringLiteral(" messages)");
        co_return session;
    } catch (...) {
        qCCritical(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to restore session from cloud: ") +
                   framework::errorText(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<> SessionStore::dispose() {
    std::vector<QCoro::Task<>> flushes;
    for (PendingUpsert& pending : std::exchange(_pending, {})) {
        pending.timer->stop();
        pending.timer->deleteLater();
        UpsertRequest& r = pending.request;
        flushes.push_back(
            upsertSession(r.recordId, r.userId, r.twinId, std::move(r.session), std::nullopt));
    }
    for (const auto& binding : _bindings.values()) binding->dispose();
    for (QCoro::Task<>& flush : flushes) co_await std::move(flush);
    if (_upsertsInFlight > 0) {
        framework::Completer<bool> idle;
        _idleWaiters.push_back(idle);
        auto drained = idle.future();
        co_await drained;
    }
    _syncing.clear();
    _queued.clear();
    cleanupOldLocalSessions();
}

void SessionStore::cleanupOldLocalSessions() {
    try {
        const QDateTime cutoff =
            QDateTime::currentDateTime().addSecs(-qint64(kLocalKeepDays) * 24 * 60 * 60);
        const int deleted = _storage.deleteSessionsOlderThan(cutoff);
        if (deleted > 0) {
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("Cleaned up ") + QString::number(deleted) +
                       QStringLiteral(" old local sessions (keepDays=") +
                       QString::number(kLocalKeepDays) + u')';
        }
    } catch (...) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to cleanup old local sessions: ") +
                   framework::errorText(std::current_exception());
    }
}

bool SessionStore::isAccountSession(const Session& session) const {
    bool ok = false;
    const qint64 account = _accountId.toLongLong(&ok);
    return ok && session.userId == account;
}

void SessionStore::setSessions(QList<models::UserSession> sessions) {
    const bool wasEmpty = isEmpty();
    _sessions = std::move(sessions);
    Q_EMIT sessionsChanged();
    if (wasEmpty != isEmpty()) Q_EMIT isEmptyChanged();
}

void SessionStore::setLoading(bool loading) {
    if (_isLoading == loading) return;
    const bool wasEmpty = isEmpty();
    _isLoading = loading;
    Q_EMIT isLoadingChanged();
    if (wasEmpty != isEmpty()) Q_EMIT isEmptyChanged();
}

void SessionStore::setOffline(bool offline) {
    if (_isOffline == offline) return;
    _isOffline = offline;
    Q_EMIT isOfflineChanged();
}

void SessionStore::setErrorMessage(std::optional<QString> message) {
    if (_errorMessage == message) return;
    _errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void SessionStore::setHasMore(bool hasMore) {
    if (_hasMore == hasMore) return;
    _hasMore = hasMore;
    Q_EMIT hasMoreChanged();
}

QString SessionStore::toString() const {
    const auto flag = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    QStringList uuids;
    for (const auto& s : _sessions) uuids << s.uuid;
    const QString latest = _sessions.isEmpty() ? QStringLiteral("null") : _sessions.first().uuid;
    return QStringLiteral(
               "sessions: [%1]\nisLoading: %2\nisLoadingMore: %3\nerrorMessage: %4\n"
               "isOffline: %5\ncurrentPage: %6\nhasMore: %7\nisEmpty: %8\nlatestSession: %9")
        .arg(uuids.join(QStringLiteral(", ")), flag(_isLoading), flag(isLoadingMore()),
             _errorMessage.value_or(QStringLiteral("null")), flag(_isOffline),
             QString::number(currentPage()), flag(_hasMore), flag(isEmpty()), latest);
}

}  // namespace velmora
