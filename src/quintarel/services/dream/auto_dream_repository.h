#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "models/murn/murn_activity.h"
#include "quintarel/services/dream/auto_dream_event.h"
#include "quintarel/services/dream/auto_dream_run_record.h"

namespace velmora {
class AccountDatabase;
}

namespace quintarel {

// SQL access of the dream runs: murn_dream_runs, murn_dream_events and the activities the
// input collector reads. Every operation prepares its statement anew on the account database
// (a handle released at logout fails it), with bound parameters only. UI thread only.
class AutoDreamRepository {
public:
    // The activities one read gives at most per Murn.
    static constexpr int kActivityLimit = 200;

    explicit AutoDreamRepository(std::shared_ptr<velmora::AccountDatabase> db);

    // Replaces a row of the same id whole. A failure is logged and propagates.
    QCoro::Task<> insertRun(AutoDreamRunRecord record);

    // The values updateRun writes besides the two states; an absent one keeps the stored value,
    // except the error, which an absent one clears.
    struct RunUpdate {
        std::optional<QDateTime> completedAt;
        std::optional<QDateTime> inputWatermark;
        std::optional<QString> summary;
        std::optional<framework::Json> resultJson;
        std::optional<QString> error;
    };
    // Also clears sync_error and stamps updated_at; synced_at and sync_attempts stay. A failure
    // is logged and propagates.
    QCoro::Task<> updateRun(QString runId, AutoDreamStatus status, AutoDreamSyncStatus syncStatus,
                            RunUpdate update = {});

    // A failure is logged only: a lost event row never stops a run.
    QCoro::Task<> insertEvent(AutoDreamEventRecord record);

    // The latest completion of the scope (and Murn directory name, when given); none also when
    // the query fails.
    QCoro::Task<std::optional<QDateTime>> lastCompletedAt(
        QString scope, std::optional<QString> murnId = std::nullopt);
    QCoro::Task<bool> hasCompletedMurnDream(QString dirName);

    // The Murn's activities strictly after `since`, oldest first, at most kActivityLimit; empty
    // after a logged failure.
    QCoro::Task<QList<models::MurnActivity>> getActivitiesSince(qint64 murnId, QDateTime since);

    // Completed runs of the scope waiting for the cloud, oldest change first; empty after a
    // logged failure.
    QCoro::Task<QList<AutoDreamRunRecord>> listPendingSyncRuns(int limit, QString scope);

    // The sync marks; a failure is logged and propagates.
    QCoro::Task<> markRunSyncing(QString runId);
    QCoro::Task<> markRunSynced(QString runId);
    // Back to pending with the error, one more attempt counted.
    QCoro::Task<> markRunSyncFailed(QString runId, QString error);
    // Puts every run left "syncing" (a push cut short by the end of the app) back to pending;
    // the number of rows changed. A failure is logged and propagates.
    QCoro::Task<int> resetSyncingRuns();

private:
    QCoro::Task<> updateSyncState(QString runId, AutoDreamSyncStatus status,
                                  std::optional<QDateTime> syncedAt, int attemptIncrement,
                                  std::optional<QString> error);

    std::shared_ptr<velmora::AccountDatabase> db_;
};

}  // namespace quintarel
