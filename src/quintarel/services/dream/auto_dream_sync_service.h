#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/platform/completer.h"
#include "models/murn/murn_profile.h"
#include "models/murn/murn_server_records.h"
#include "quintarel/services/dream/auto_dream_run_record.h"

namespace quintarel {

class AutoDreamMetaQueue;
class AutoDreamRepository;
class MurnCloudApi;
class MurnDirectoryService;
class MurnStore;

// What a push or a restore did; a push fills only pushedRuns, a restore the other two.
struct AutoDreamSyncSummary {
    int restoredAccountRuns = 0;
    int restoredMurnRuns = 0;
    int pushedRuns = 0;
    bool operator==(const AutoDreamSyncSummary&) const = default;
};

// Moves dream runs between this device and the server: pushes the completed runs that wait for
// the cloud, in batches per scope and Murn with each run's own DREAM.md copy, and restores the
// server's latest completed run of the account and of each local Murn when the local one is
// older. Nothing reaches the caller as an error. Pushes are single-flight: one asked for during
// a push runs once after it. A restore and an engine run exclude each other. UI thread; owned
// through a shared pointer.
class AutoDreamSyncService : public std::enable_shared_from_this<AutoDreamSyncService> {
public:
    AutoDreamSyncService(qint64 userId, std::shared_ptr<MurnCloudApi> cloud,
                         std::shared_ptr<MurnDirectoryService> directory,
                         std::shared_ptr<AutoDreamRepository> repository,
                         std::shared_ptr<MurnStore> murnStore,
                         std::shared_ptr<AutoDreamMetaQueue> metaQueue);

    // Puts runs left "syncing" by an earlier session back to pending; a failure is logged.
    QCoro::Task<> start();
    QCoro::Task<AutoDreamSyncSummary> pushPendingRuns();
    QCoro::Task<AutoDreamSyncSummary> restoreLatestFromCloud(bool overwriteLocal = false);

    // The directory name of a pulled Murn run: the server's one when it is one safe folder
    // name, else the fallback Murn's, else the local Murn of the run's id.
    static std::optional<QString> resolveMurnDirName(const models::MurnDreamSyncRunEntity& run,
                                                     const std::optional<QString>& fallbackDir,
                                                     const QList<models::MurnProfile>& localMurns);

private:
    QCoro::Task<AutoDreamSyncSummary> pushOnce();
    QCoro::Task<QList<models::MurnDreamSyncRunEntity>> pullRuns(QString scope,
                                                                std::optional<qint64> murnId);
    QCoro::Task<bool> restoreRun(models::MurnDreamSyncRunEntity run, bool overwriteLocal,
                                 std::optional<models::MurnProfile> fallback);
    QCoro::Task<QString> pushedText(AutoDreamRunRecord run);

    qint64 userId_;
    std::shared_ptr<MurnCloudApi> cloud_;
    std::shared_ptr<MurnDirectoryService> directory_;
    std::shared_ptr<AutoDreamRepository> repository_;
    std::shared_ptr<MurnStore> murnStore_;
    std::shared_ptr<AutoDreamMetaQueue> metaQueue_;
    bool pushing_ = false;
    bool pushAgain_ = false;
    QList<framework::Completer<AutoDreamSyncSummary>> pushAgainWaiters_;
};

}  // namespace quintarel
