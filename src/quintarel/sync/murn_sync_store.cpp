#include "quintarel/sync/murn_sync_store.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <exception>
#include <functional>

#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/schedule_clock.h"
#include "models/murn/murn_config.h"
#include "models/murn/murn_server_records.h"
#include "models/murn/murn_values.h"
#include "quintarel/core/learning/memory_security_scanner.h"
#include "quintarel/core/murn/murn_context_service.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/core/murn/shared_knowledge_service.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_store.h"

namespace quintarel {

namespace {

using framework::Json;

const QString kMemoryTopic = QStringLiteral("MEMORY");
const QString kPersonal = QStringLiteral("personal");

QString configJsonOf(const models::MurnConfig& config) {
    return framework::json::dump(config.toMap());
}

QString syncTextOrNull(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

// The server's configuration when it may replace murn.yaml; none (with a warning) when its
// text is no JSON object, its prompt prefix fails the scanner or its organisation id is unsafe.
std::optional<models::MurnConfig> acceptableServerConfig(qint64 murnId, const QString& text) {
    const std::optional<Json> parsed = framework::json::tryParse(text.toUtf8());
    if (!parsed || !parsed->is_object()) {
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral(
                   "MurnSyncStore: server configuration of murn %1 is no JSON object, "
                   "murn.yaml kept")
                   .arg(murnId);
        return std::nullopt;
    }
    models::MurnConfig config = models::MurnConfig::defaults(murnId);
    try {
        config = models::MurnConfig::fromMap(murnId, *parsed);
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral(
                   "MurnSyncStore: server configuration of murn %1 is malformed, "
                   "murn.yaml kept")
                   .arg(murnId);
        return std::nullopt;
    }
    if (config.systemPromptPrefix &&
        !MemorySecurityScanner::scan(*config.systemPromptPrefix).passed) {
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral(
                   "MurnSyncStore: server prompt prefix of murn %1 rejected by security "
                   "scanner, murn.yaml kept")
                   .arg(murnId);
        return std::nullopt;
    }
    if (config.orgId && !SharedKnowledgeService::isValidOrgId(config.orgId)) {
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral("MurnSyncStore: server org_id of murn %1 is invalid, murn.yaml kept")
                   .arg(murnId);
        return std::nullopt;
    }
    return config;
}

}  // namespace

MurnSyncStore::MurnSyncStore(std::shared_ptr<MurnStore> store, std::shared_ptr<MurnCloudApi> cloud,
                             std::shared_ptr<MurnDirectoryService> directory, qint64 productLine,
                             std::shared_ptr<MurnRepository> repository, qint64 userId,
                             std::shared_ptr<framework::ScheduleClock> clock,
                             std::shared_ptr<SharedKnowledgeService> shared, QObject* parent)
    : QObject(parent),
      _store(std::move(store)),
      _cloud(std::move(cloud)),
      _directory(std::move(directory)),
      _productLine(productLine),
      _repository(std::move(repository)),
      _userId(userId),
      _clock(std::move(clock)),
      _shared(std::move(shared)) {}

MurnSyncStore::~MurnSyncStore() = default;

QString MurnSyncStore::contentHash(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString MurnSyncStore::_memoryKey(qint64 murnId, const QString& topic, const QString& scope) {
    return QString::number(murnId) + QStringLiteral("::") + topic + QStringLiteral("::") + scope;
}

bool MurnSyncStore::serverWins(const models::MurnProfile& server,
                               const std::optional<models::MurnProfile>& local) {
    if (!local) return true;
    if (server.version != local->version) return server.version > local->version;
    return server.lastActiveAt.toMSecsSinceEpoch() > local->lastActiveAt.toMSecsSinceEpoch();
}

QCoro::Task<> MurnSyncStore::ensureStateLoaded() {
    if (_stateLoaded) co_return;
    QCoro::Task<QString> read = readMurnFileOnWorker(_directory->murnsRoot() + "/.sync_state.json");
    const QString text = co_await std::move(read);
    if (_stateLoaded) co_return;
    _state = MurnSyncState::fromJsonText(text);
    _stateLoaded = true;
}

QCoro::Task<> MurnSyncStore::saveState() {
    QCoro::Task<> write =
        writeMurnFileOnWorker(_directory->murnsRoot() + "/.sync_state.json", _state.toJsonText());
    co_await std::move(write);
}

QCoro::Task<> MurnSyncStore::enqueue(MurnOutboxEntry entry) {
    if (entry.kind == MurnOutboxEntry::Kind::memory) {
        for (const auto& queued : _state.outbox) {
            if (queued == entry) co_return;  // the retry pushes the current text anyway
        }
    }
    _state.outbox.append(entry);
    try {
        QCoro::Task<> save = saveState();
        co_await std::move(save);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "MurnSyncStore: sync state not saved: " +
                                                framework::errorText(std::current_exception());
    }
}

QCoro::Task<> MurnSyncStore::recordDeletedMurn(qint64 murnId) {
    const auto self = shared_from_this();
    try {
        QCoro::Task<> load = ensureStateLoaded();
        co_await std::move(load);
        _state.deletedMurns.insert(murnId);
        QCoro::Task<> save = saveState();
        co_await std::move(save);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "MurnSyncStore: sync state not saved: " +
                                                framework::errorText(std::current_exception());
    }
}

void MurnSyncStore::raiseCursor(qint64 murnId, const QDateTime& at) {
    const qint64 ms = at.toMSecsSinceEpoch();
    if (ms > _activityCursors.value(murnId, 0)) _activityCursors.insert(murnId, ms);
}

QCoro::Task<QList<models::MurnProfile>> MurnSyncStore::serverProfiles() {
    QCoro::Task<QList<models::MurnProfile>> query = _cloud->queryProfiles(_userId, _productLine);
    const QList<models::MurnProfile> all = co_await std::move(query);
    QList<models::MurnProfile> kept;
    const QString self = QString::number(_userId);
    for (const auto& profile : all) {
        if (profile.userId != self) {
            qCWarning(lcQuintarel).noquote()
                << QStringLiteral("MurnSyncStore: dropped profile %1 of another user")
                       .arg(profile.id);
        } else if (!_state.deletedMurns.contains(profile.id)) {
            kept.append(profile);
        }
    }
    co_return kept;
}

QCoro::Task<> MurnSyncStore::takeProfile(models::MurnProfile profile, QList<qint64>& touched) {
    QCoro::Task<> dirs = _directory->initializeMurnDirectories(profile.dir);
    co_await std::move(dirs);
    _store->upsertMurnProfile(profile);
    if (!touched.contains(profile.id)) touched.append(profile.id);
}

QCoro::Task<> MurnSyncStore::bootstrap() {
    const auto self = shared_from_this();
    if (_userId <= 0) {
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral("MurnSyncStore.bootstrap skipped: invalid userId=%1").arg(_userId);
        co_return;
    }
    if (_isBootstrapping) co_return;
    setIsBootstrapping(true);
    setLastError(std::nullopt);
    std::exception_ptr failure;
    try {
        QCoro::Task<> load = ensureStateLoaded();
        co_await std::move(load);
        QCoro::Task<QList<models::MurnProfile>> query = serverProfiles();
        const QList<models::MurnProfile> remote = co_await std::move(query);
        QHash<qint64, models::MurnProfile> snapshot;
        for (const auto& local : _store->murns()) snapshot.insert(local.id, local);
        QSet<qint64> serverIds;
        QList<qint64> touched;
        for (const auto& server : remote) {
            serverIds.insert(server.id);
            const std::optional<models::MurnProfile> local =
                snapshot.contains(server.id) ? std::optional(snapshot.value(server.id))
                                             : std::nullopt;
            if (serverWins(server, local)) {
                QCoro::Task<> take = takeProfile(server, touched);
                co_await std::move(take);
                continue;
            }
            bool fallback = false;
            try {
                QCoro::Task<std::optional<models::MurnProfile>> push = _cloud->saveProfile(*local);
                const std::optional<models::MurnProfile> answer = co_await std::move(push);
                if (answer) {
                    QCoro::Task<> take = takeProfile(*answer, touched);
                    co_await std::move(take);
                }
            } catch (...) {
                qCWarning(lcQuintarel).noquote()
                    << QStringLiteral(
                           "bootstrap saveProfile conflict/failure for murn=%1, fallback "
                           "to cloud profile: %2")
                           .arg(local->id)
                           .arg(framework::errorText(std::current_exception()));
                fallback = true;
            }
            if (fallback) {
                QCoro::Task<> take = takeProfile(server, touched);
                co_await std::move(take);
            }
        }
        const QList<models::MurnProfile> localOnly = _store->murns();
        for (const auto& local : localOnly) {
            if (serverIds.contains(local.id)) continue;
            QCoro::Task<std::optional<models::MurnProfile>> push = _cloud->saveProfile(local);
            const std::optional<models::MurnProfile> answer = co_await std::move(push);
            if (answer) {
                QCoro::Task<> take = takeProfile(*answer, touched);
                co_await std::move(take);
            }
        }
        for (const qint64 id : touched) {
            QCoro::Task<> refresh = _store->refreshSummary(id);
            co_await std::move(refresh);
        }
        const QList<models::MurnProfile> all = _store->murns();
        for (const auto& profile : all) {
            QCoro::Task<> config = _reconcileConfig(profile);
            co_await std::move(config);
        }
        setLastSyncAt(_clock->now());
        _bootstrapSucceeded = true;
        qCInfo(lcQuintarel).noquote()
            << QStringLiteral("MurnSyncStore.bootstrap done: %1 murns").arg(_store->murns().size());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        setLastError(framework::errorText(failure));
        qCCritical(lcQuintarel).noquote()
            << "MurnSyncStore.bootstrap failed: " + framework::errorText(failure);
    }
    setIsBootstrapping(false);
}

void MurnSyncStore::startPolling() {
    _pollTimer.reset();
    std::weak_ptr<MurnSyncStore> weak = weak_from_this();
    _pollTimer = _clock->periodic(kPollInterval, [weak] {
        if (auto self = weak.lock())
            framework::fireAndForget(self->pollOnce(), QStringLiteral("MurnSyncStore poll"));
    });
}

void MurnSyncStore::stopPolling() { _pollTimer.reset(); }

QCoro::Task<> MurnSyncStore::pollOnce() {
    const auto self = shared_from_this();
    if (_userId <= 0 || _isBootstrapping) co_return;
    if (_isPolling) {
        qCDebug(lcQuintarel) << "MurnSyncStore: a poll is still running; this tick is skipped";
        co_return;
    }
    _isPolling = true;
    // `self` keeps the store, and so the flag, alive until the guard goes.
    const auto polling = qScopeGuard([this] { _isPolling = false; });
    try {
        QCoro::Task<> load = ensureStateLoaded();
        co_await std::move(load);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "MurnSyncStore: sync state not read: " +
                                                framework::errorText(std::current_exception());
        co_return;
    }
    QCoro::Task<bool> drain = drainOutbox();
    co_await std::move(drain);
    if (!_bootstrapSucceeded) {
        QCoro::Task<> again = bootstrap();
        co_await std::move(again);
        co_return;
    }
    QCoro::Task<> pull = pullRemote();
    co_await std::move(pull);
}

QCoro::Task<bool> MurnSyncStore::drainOutbox() {
    while (!_state.outbox.isEmpty()) {
        const MurnOutboxEntry entry = _state.outbox.first();
        try {
            if (entry.kind == MurnOutboxEntry::Kind::activity) {
                QCoro::Task<> push =
                    pushActivity(models::MurnActivity::fromDbRow(entry.activityRow), entry.murnId);
                co_await std::move(push);
            } else {
                QCoro::Task<std::optional<QString>> current =
                    currentScopeText(entry.murnId, entry.scope);
                const std::optional<QString> text = co_await std::move(current);
                if (text) {
                    QCoro::Task<> push = pushMemory(entry.murnId, *text, entry.scope);
                    co_await std::move(push);
                }
            }
        } catch (const framework::JsonDecodeError&) {
            qCWarning(lcQuintarel).noquote() << "MurnSyncStore: dropped an unreadable outbox entry";
        } catch (...) {
            qCWarning(lcQuintarel).noquote() << "MurnSyncStore: outbox retry failed: " +
                                                    framework::errorText(std::current_exception());
            co_return false;
        }
        if (!_state.outbox.isEmpty() && _state.outbox.first() == entry) _state.outbox.removeFirst();
        try {
            QCoro::Task<> save = saveState();
            co_await std::move(save);
        } catch (...) {
            qCWarning(lcQuintarel).noquote() << "MurnSyncStore: sync state not saved: " +
                                                    framework::errorText(std::current_exception());
        }
    }
    co_return true;
}

QCoro::Task<std::optional<QString>> MurnSyncStore::currentScopeText(qint64 murnId, QString scope) {
    const auto profile = _store->findMurn(murnId);
    if (!profile) co_return QString();  // a Murn no longer listed: nothing to push
    if (scope == kPersonal) {
        QCoro::Task<QString> read = _directory->readMemory(profile->dir);
        co_return co_await std::move(read);
    }
    if (!_shared) co_return std::nullopt;
    QCoro::Task<models::MurnConfig> readConfig = _directory->readConfig(murnId, profile->dir);
    const models::MurnConfig config = co_await std::move(readConfig);
    QCoro::Task<QString> read =
        _shared->readMemory(models::knowledgeScopeFromName(scope), config.orgId);
    co_return co_await std::move(read);
}

QCoro::Task<> MurnSyncStore::pullRemote() {
    const auto self = shared_from_this();
    if (_userId <= 0 || _isBootstrapping) co_return;
    try {
        QCoro::Task<> load = ensureStateLoaded();
        co_await std::move(load);
        QCoro::Task<QList<models::MurnProfile>> query = serverProfiles();
        const QList<models::MurnProfile> remote = co_await std::move(query);
        QList<qint64> touched;
        for (const auto& server : remote) {
            if (serverWins(server, _store->findMurn(server.id))) {
                QCoro::Task<> take = takeProfile(server, touched);
                co_await std::move(take);
            }
        }
        for (const qint64 id : touched) {
            QCoro::Task<> refresh = _store->refreshSummary(id);
            co_await std::move(refresh);
        }
        const QList<models::MurnProfile> all = _store->murns();
        for (const auto& profile : all) {
            QCoro::Task<> config = _reconcileConfig(profile);
            co_await std::move(config);
            QCoro::Task<> activities = _pullActivityDelta(profile);
            co_await std::move(activities);
            QCoro::Task<> memory = _pullMemoryProjection(profile);
            co_await std::move(memory);
        }
        setLastSyncAt(_clock->now());
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "MurnSyncStore.pullRemote failed: " + framework::errorText(std::current_exception());
    }
}

QCoro::Task<qint64> MurnSyncStore::_readLocalConfigUpdatedAt(QString dirName) {
    const QString path = _directory->murnConfigPath(dirName);
    std::function<qint64()> work = [path]() -> qint64 {
        const QFileInfo info(path);
        return info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
    };
    QCoro::Task<qint64> task = onMurnWorker(std::move(work));
    co_return co_await std::move(task);
}

QCoro::Task<> MurnSyncStore::_reconcileConfig(models::MurnProfile profile) {
    std::optional<models::MurnConfigEntity> server;
    try {
        QCoro::Task<std::optional<models::MurnConfigEntity>> query =
            _cloud->fetchConfig(profile.id);
        server = co_await std::move(query);
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral("MurnSyncStore: configuration query failed for murn %1, skipped: %2")
                   .arg(profile.id)
                   .arg(framework::errorText(std::current_exception()));
        co_return;
    }
    QCoro::Task<models::MurnConfig> readLocal = _directory->readConfig(profile.id, profile.dir);
    const models::MurnConfig local = co_await std::move(readLocal);
    const QString localJson = configJsonOf(local);
    if (!server) {
        models::MurnConfigEntity record;
        record.murnId = profile.id;
        record.configJson = localJson;
        QCoro::Task<std::optional<models::MurnConfigEntity>> push = _cloud->saveConfig(record);
        co_await std::move(push);
        co_return;
    }
    QCoro::Task<qint64> localTime = _readLocalConfigUpdatedAt(profile.dir);
    const qint64 localUpdatedAt = co_await std::move(localTime);
    if (server->updatedAt > localUpdatedAt) {
        if (const auto accepted = acceptableServerConfig(profile.id, server->configJson)) {
            QCoro::Task<> write = _directory->writeConfig(profile.dir, *accepted);
            co_await std::move(write);
        }
        co_return;
    }
    if (contentHash(localJson) == contentHash(server->configJson)) co_return;
    models::MurnConfigEntity record;
    record.murnId = profile.id;
    record.configJson = localJson;
    record.version = server->version;
    QCoro::Task<std::optional<models::MurnConfigEntity>> push = _cloud->saveConfig(record);
    co_await std::move(push);
}

QCoro::Task<> MurnSyncStore::_pullActivityDelta(models::MurnProfile profile) {
    try {
        const qint64 since = _activityCursors.value(profile.id, 0);
        QCoro::Task<QList<models::MurnActivity>> query = _cloud->queryActivities(profile.id, since);
        const QList<models::MurnActivity> pulled = co_await std::move(query);
        for (const auto& activity : pulled) {
            bool known = false;
            if (const auto opId = models::murn_read::optionalTolerantInt(
                    activity.metadata.value("opId", Json()))) {
                QCoro::Task<bool> lookup = _repository->hasActivity(profile.id, *opId);
                known = co_await std::move(lookup);
            }
            if (!known) {
                const models::MurnActivity copy =
                    activity.copyWith({.targetMurnId = QString::number(profile.id)});
                QCoro::Task<bool> insert = _repository->insertActivity(profile.id, copy);
                co_await std::move(insert);
            }
            raiseCursor(profile.id, activity.timestamp);
        }
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral("pull activity delta failed for murn %1: %2")
                   .arg(profile.id)
                   .arg(framework::errorText(std::current_exception()));
    }
}

QCoro::Task<> MurnSyncStore::_pullMemoryProjection(models::MurnProfile profile) {
    try {
        QCoro::Task<QList<models::MurnMemoryEntity>> query = _cloud->queryMemories(profile.id);
        const QList<models::MurnMemoryEntity> records = co_await std::move(query);
        std::optional<models::MurnMemoryEntity> best;
        for (const auto& record : records) {
            const QString key = _memoryKey(profile.id, record.topic, record.scope);
            if (record.version > _memoryVersions.value(key, 0))
                _memoryVersions.insert(key, record.version);
            if (record.topic != kMemoryTopic ||
                !(record.scope == kPersonal || record.scope.isEmpty()))
                continue;
            if (!best || record.updatedAt > best->updatedAt || record.version > best->version)
                best = record;
        }
        if (!best || best->content.trimmed().isEmpty()) co_return;
        if (!MemorySecurityScanner::scan(best->content).passed) {
            qCWarning(lcQuintarel).noquote()
                << QStringLiteral("pull memory projection rejected by security scanner for murn %1")
                       .arg(profile.id);
            co_return;
        }
        QCoro::Task<QString> readLocal = _directory->readMemory(profile.dir);
        const QString local = co_await std::move(readLocal);
        const QString localHash = contentHash(local);
        const auto recorded = _state.memoryHashes.constFind(profile.id);
        const bool hasRecord = recorded != _state.memoryHashes.constEnd();
        if (local != best->content) {
            if (hasRecord && *recorded != localHash) {
                // Edited here since the last sync: the local text goes up instead.
                QCoro::Task<> queue =
                    enqueue({MurnOutboxEntry::Kind::memory, profile.id, Json(), kPersonal});
                co_await std::move(queue);
                co_return;
            }
            if (!hasRecord && MurnContextService::hasRealContent(local)) {
                QCoro::Task<QString> snapshot = _directory->saveMemorySnapshot(profile.dir, local);
                co_await std::move(snapshot);
            }
            QCoro::Task<> write = _directory->writeMemory(profile.dir, best->content);
            co_await std::move(write);
        }
        const QString hash = contentHash(best->content);
        if (_state.memoryHashes.value(profile.id) == hash) co_return;
        _state.memoryHashes.insert(profile.id, hash);
        QCoro::Task<> save = saveState();
        co_await std::move(save);
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral("pull memory projection failed for murn %1: %2")
                   .arg(profile.id)
                   .arg(framework::errorText(std::current_exception()));
    }
}

QCoro::Task<> MurnSyncStore::pushActivity(models::MurnActivity activity, qint64 murnId) {
    const models::MurnActivity copy = activity.copyWith({.targetMurnId = QString::number(murnId)});
    QCoro::Task<std::optional<models::MurnActivity>> push = _cloud->saveActivity(copy);
    const std::optional<models::MurnActivity> answer = co_await std::move(push);
    if (answer) raiseCursor(murnId, answer->timestamp);
}

QCoro::Task<> MurnSyncStore::pushMemory(qint64 murnId, QString text, QString scope) {
    if (text.trimmed().isEmpty()) co_return;
    const QString key = _memoryKey(murnId, kMemoryTopic, scope);
    models::MurnMemoryEntity record;
    record.murnId = murnId;
    record.topic = kMemoryTopic;
    record.content = text;
    record.scope = scope;
    record.version = _memoryVersions.value(key, 0);
    QCoro::Task<std::optional<models::MurnMemoryEntity>> push = _cloud->saveMemory(record);
    const std::optional<models::MurnMemoryEntity> answer = co_await std::move(push);
    if (answer) _memoryVersions.insert(key, answer->version);
    if (scope == kPersonal) {
        _state.memoryHashes.insert(murnId, contentHash(text));
        QCoro::Task<> save = saveState();
        co_await std::move(save);
    }
}

QCoro::Task<> MurnSyncStore::syncActivityAppendOnly(models::MurnActivity activity, qint64 murnId) {
    const auto self = shared_from_this();
    if (murnId <= 0) co_return;
    try {
        QCoro::Task<> load = ensureStateLoaded();
        co_await std::move(load);
        QCoro::Task<> push = pushActivity(activity, murnId);
        co_await std::move(push);
        co_return;
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "syncActivityAppendOnly failed: " + framework::errorText(std::current_exception());
    }
    MurnOutboxEntry entry;
    entry.murnId = murnId;
    entry.activityRow = activity.toDbMap(QString::number(murnId));
    QCoro::Task<> queue = enqueue(entry);
    co_await std::move(queue);
}

QCoro::Task<> MurnSyncStore::syncMemoryProjection(qint64 murnId, QString text, QString scope) {
    const auto self = shared_from_this();
    if (murnId <= 0 || text.trimmed().isEmpty()) co_return;
    try {
        QCoro::Task<> load = ensureStateLoaded();
        co_await std::move(load);
        QCoro::Task<> push = pushMemory(murnId, text, scope);
        co_await std::move(push);
        co_return;
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "syncMemoryProjection failed: " + framework::errorText(std::current_exception());
    }
    QCoro::Task<> queue = enqueue({MurnOutboxEntry::Kind::memory, murnId, Json(), scope});
    co_await std::move(queue);
}

QString MurnSyncStore::toString() const {
    return QStringLiteral("isBootstrapping: ") + (_isBootstrapping ? "true" : "false") +
           QStringLiteral(",\nlastError: ") + syncTextOrNull(_lastError) +
           QStringLiteral(",\nlastSyncAt: ") +
           (_lastSyncAt ? _lastSyncAt->toString(Qt::ISODateWithMs) : QStringLiteral("null")) +
           QStringLiteral(",\nisSyncing: ") + (isSyncing() ? "true" : "false") +
           QStringLiteral("\n    ");
}

void MurnSyncStore::setIsBootstrapping(bool value) {
    if (value == _isBootstrapping) return;
    _isBootstrapping = value;
    Q_EMIT isBootstrappingChanged();
}

void MurnSyncStore::setLastError(std::optional<QString> error) {
    if (error == _lastError) return;
    _lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void MurnSyncStore::setLastSyncAt(std::optional<QDateTime> at) {
    if (at == _lastSyncAt) return;
    _lastSyncAt = std::move(at);
    Q_EMIT lastSyncAtChanged();
}

}  // namespace quintarel
