#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "models/murn/murn_activity.h"
#include "models/murn/murn_profile.h"
#include "quintarel/sync/murn_sync_state.h"

namespace framework {
class ScheduleClock;
class ScheduleTimer;
}  // namespace framework

namespace quintarel {

class MurnCloudApi;
class MurnDirectoryService;
class MurnRepository;
class MurnStore;
class SharedKnowledgeService;

// Keeps the signed-in user's Murns in step with the server: profiles (newer version, then later
// lastActiveAt wins), murn.yaml, activities and the personal MEMORY.md. bootstrap() reconciles
// everything once; each 60 s poll tick drains the outbox of failed pushes, then bootstraps again
// when no bootstrap has succeeded yet, else pulls; a tick while the last one runs is skipped.
// Nothing local is lost to the server: a pulled MEMORY.md replaces the local file only while the
// file is unchanged since the last sync (else the local text is queued for a push), pulled memory
// and configuration pass the security scanner, a failed configuration query skips that Murn,
// foreign and deleted profiles are dropped. The outbox, the memory hashes and the deleted ids live
// in "murns/.sync_state.json", written atomically at every change. No operation throws towards its
// caller.
//
// Owned by a std::shared_ptr: a running operation keeps the store alive. UI thread.
class MurnSyncStore : public QObject, public std::enable_shared_from_this<MurnSyncStore> {
    Q_OBJECT
    Q_PROPERTY(bool isBootstrapping READ isBootstrapping NOTIFY isBootstrappingChanged)
    Q_PROPERTY(std::optional<QString> lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(std::optional<QDateTime> lastSyncAt READ lastSyncAt NOTIFY lastSyncAtChanged)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isBootstrappingChanged)

public:
    static constexpr std::chrono::seconds kPollInterval{60};

    // `shared` gives the current text of an organisation's memory for a queued push; without it
    // such entries are dropped.
    MurnSyncStore(std::shared_ptr<MurnStore> store, std::shared_ptr<MurnCloudApi> cloud,
                  std::shared_ptr<MurnDirectoryService> directory, qint64 productLine,
                  std::shared_ptr<MurnRepository> repository, qint64 userId,
                  std::shared_ptr<framework::ScheduleClock> clock,
                  std::shared_ptr<SharedKnowledgeService> shared = {}, QObject* parent = nullptr);
    ~MurnSyncStore() override;

    bool isBootstrapping() const { return _isBootstrapping; }
    const std::optional<QString>& lastError() const { return _lastError; }
    const std::optional<QDateTime>& lastSyncAt() const { return _lastSyncAt; }
    bool isSyncing() const { return _isBootstrapping; }
    const MurnSyncState& state() const { return _state; }

    QCoro::Task<> bootstrap();
    void startPolling();
    void stopPolling();
    void dispose() { stopPolling(); }
    // One poll tick's work: the outbox, then a bootstrap (until one succeeded) or a pull. Single
    // flight: a call while one runs returns at once and does nothing.
    QCoro::Task<> pollOnce();
    QCoro::Task<> pullRemote();
    // Pushes a deposited activity; a failure queues it.
    QCoro::Task<> syncActivityAppendOnly(models::MurnActivity activity, qint64 murnId);
    // Pushes the memory text of a scope; a failure queues the scope.
    QCoro::Task<> syncMemoryProjection(qint64 murnId, QString text, QString scope);
    // Keeps a deleted Murn from coming back with the next bootstrap or pull.
    QCoro::Task<> recordDeletedMurn(qint64 murnId);

    QString toString() const;

    static QString contentHash(const QString& text);

Q_SIGNALS:
    void isBootstrappingChanged();
    void lastErrorChanged();
    void lastSyncAtChanged();

private:
    QCoro::Task<> ensureStateLoaded();
    QCoro::Task<> saveState();
    QCoro::Task<> enqueue(MurnOutboxEntry entry);
    // False at the first entry that fails again.
    QCoro::Task<bool> drainOutbox();
    // Throws on failure; true when pushed.
    QCoro::Task<> pushActivity(models::MurnActivity activity, qint64 murnId);
    QCoro::Task<> pushMemory(qint64 murnId, QString text, QString scope);
    QCoro::Task<std::optional<QString>> currentScopeText(qint64 murnId, QString scope);
    // The server's profiles of this user that were not deleted here.
    QCoro::Task<QList<models::MurnProfile>> serverProfiles();
    QCoro::Task<> takeProfile(models::MurnProfile profile, QList<qint64>& touched);
    QCoro::Task<> _reconcileConfig(models::MurnProfile profile);
    QCoro::Task<> _pullActivityDelta(models::MurnProfile profile);
    QCoro::Task<> _pullMemoryProjection(models::MurnProfile profile);
    QCoro::Task<qint64> _readLocalConfigUpdatedAt(QString dirName);
    static bool serverWins(const models::MurnProfile& server,
                           const std::optional<models::MurnProfile>& local);
    static QString _memoryKey(qint64 murnId, const QString& topic, const QString& scope);
    void raiseCursor(qint64 murnId, const QDateTime& at);
    void setIsBootstrapping(bool value);
    void setLastError(std::optional<QString> error);
    void setLastSyncAt(std::optional<QDateTime> at);

    std::shared_ptr<MurnStore> _store;
    std::shared_ptr<MurnCloudApi> _cloud;
    std::shared_ptr<MurnDirectoryService> _directory;
    qint64 _productLine;
    std::shared_ptr<MurnRepository> _repository;
    qint64 _userId;
    std::shared_ptr<framework::ScheduleClock> _clock;
    std::shared_ptr<SharedKnowledgeService> _shared;

    bool _isBootstrapping = false;
    std::optional<QString> _lastError;
    std::optional<QDateTime> _lastSyncAt;
    bool _bootstrapSucceeded = false;
    bool _isPolling = false;
    bool _stateLoaded = false;
    MurnSyncState _state;
    QHash<qint64, qint64> _activityCursors;
    QHash<QString, qint64> _memoryVersions;
    std::unique_ptr<framework::ScheduleTimer> _pollTimer;
};

}  // namespace quintarel
