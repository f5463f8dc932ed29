#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "agent_benches/scholar/sync/scholar_sync_state.h"

namespace framework {
class AsyncMutex;
}

namespace agent_benches {

// One subject to sync into a workspace.
struct SubjectSyncTarget {
    qint64 subjectId = 0;  // only ids above 0 are synced
    qint64 groupId = 0;
    QString subjectNo;
    QString subjectName;
    QString groupName;

    // The subject id in decimal; names the subject within and across jobs.
    QString key() const { return QString::number(subjectId); }
    bool operator==(const SubjectSyncTarget&) const = default;
};

enum class SubjectSyncPhase { queued, checking, syncing, synced, partial, failed, cancelled };
// synced, partial, failed and cancelled.
bool isTerminalPhase(SubjectSyncPhase phase);

// The state of one subject in a job; replaced whole on every change.
struct SubjectSyncItem {
    SubjectSyncTarget target;
    SubjectSyncPhase phase = SubjectSyncPhase::queued;
    double progress = 0;  // 1.0 once the subject's own sync has ended
    QList<QPair<QString, qint64>> syncedTypes;
    QString message;  // failure codes or text
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> completedAt;
};

// What watchers of a job see.
struct ScholarSubjectSyncSnapshot {
    QList<SubjectSyncItem> items;  // job order
    QStringList activeKeys;        // subjects being processed, in the order they were taken
    double progress = 0;           // share of items in a terminal phase
};

struct SubjectSyncJobResult {
    QString jobId;
    ScholarSubjectSyncSnapshot snapshot;  // the final one
};

// The current snapshot of a job and whether it still publishes (snapshotPublished) until
// jobClosed.
struct ScholarSyncJobWatch {
    ScholarSubjectSyncSnapshot current;
    bool open = false;
};

namespace scholar_sync_detail {
struct SyncJob;
struct SubjectOutcome;
template <class T>
struct Shared;
}  // namespace scholar_sync_detail

// Copies research subjects' data into project workspaces as CSV batches, two subjects of a job
// at a time, and keeps each workspace's sync state. One per process; UI thread only. A subject
// in flight for a workspace is not synced twice at once: a later job for the same workspace
// shares its outcome. A reply refused with code 401 refreshes the session token once per job
// and retries that subject once; a failed refresh raises the token-expired event.
class ScholarSubjectSyncService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    // The raw reply text of the subject data download for the window (epoch ms).
    using DownloadFunction =
        std::function<QCoro::Task<QString>(qint64 subjectId, qint64 startTime, qint64 endTime)>;
    // Refreshes the session token; true when a new token is in place.
    using TokenRefresh = std::function<QCoro::Task<bool>()>;

    explicit ScholarSubjectSyncService(DownloadFunction download, TokenRefresh refresh = {},
                                       QObject* parent = nullptr);
    ~ScholarSubjectSyncService() override;

    // Runs a job and completes with its final snapshot. Throws std::invalid_argument
    // "jobId: must not be empty" or "projectId: must be positive". The id of an unfinished job
    // waits for that job and ignores the new targets.
    QCoro::Task<SubjectSyncJobResult> sync(QString jobId, qint64 projectId, QString workspacePath,
                                           QList<SubjectSyncTarget> targets);
    // None for a job the service does not hold.
    std::optional<ScholarSyncJobWatch> watchJob(const QString& jobId) const;
    void cancel(const QString& jobId);
    std::optional<QString> latestJobId(qint64 projectId, const QString& workspacePath) const;
    // Whether an unfinished job writes into the workspace.
    bool isSyncing(const QString& workspacePath) const;
    // Cancels every unfinished job, closes every job and forgets jobs, subjects in flight and
    // latest job ids. Running subject syncs go on; their snapshots are dropped.
    QCoro::Task<void> dispose();

    bool isBusy() const;

Q_SIGNALS:
    void snapshotPublished(const QString& jobId,
                           const agent_benches::ScholarSubjectSyncSnapshot& s);
    void jobClosed(const QString& jobId);
    void busyChanged();

private:
    using Job = scholar_sync_detail::SyncJob;
    using Outcome = scholar_sync_detail::SubjectOutcome;

    QCoro::Task<void> runJob(std::shared_ptr<Job> job);
    QCoro::Task<void> worker(std::shared_ptr<Job> job);
    QCoro::Task<void> processTarget(std::shared_ptr<Job> job, SubjectSyncTarget target);
    QCoro::Task<void> runFlight(std::shared_ptr<Job> job, SubjectSyncTarget target,
                                std::shared_ptr<scholar_sync_detail::Shared<Outcome>> flight);
    QCoro::Task<Outcome> subjectSync(std::shared_ptr<Job> job, SubjectSyncTarget target);
    QCoro::Task<bool> refreshOnce(std::shared_ptr<Job> job);
    QCoro::Task<void> recordWatermarks(std::shared_ptr<Job> job, SubjectSyncTarget target,
                                       qint64 windowEnd, QList<QPair<QString, qint64>> rowsByType);
    framework::AsyncMutex& stateLock(const QString& workspacePath);
    void cancelJob(Job& job);
    void cancelQueued(Job& job);
    void updateItem(Job& job, const QString& key,
                    const std::function<void(SubjectSyncItem&)>& change);
    void publish(Job& job);
    void close(Job& job);
    ScholarSubjectSyncSnapshot snapshotOf(const Job& job) const;

    DownloadFunction _download;
    TokenRefresh _refresh;
    ScholarSyncStateStore _stateStore;
    QHash<QString, std::shared_ptr<Job>> _jobs;
    QHash<QString, std::shared_ptr<scholar_sync_detail::Shared<Outcome>>> _inFlight;
    QHash<QString, QString> _latestJobIds;
    QHash<QString, std::shared_ptr<framework::AsyncMutex>> _stateLocks;
};

}  // namespace agent_benches
