#include "agent_benches/scholar/sync/scholar_subject_sync_service.h"

#include <QSet>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "agent_benches/scholar/sync/scholar_subject_batches.h"
#include "agent_benches/scholar/sync/scholar_sync_exception.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/async_mutex.h"
#include "framework/platform/completer.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/utils/unicode_text.h"

namespace agent_benches {

namespace scholar_sync_detail {

// A value several coroutines wait for; each waiter resumes when it is completed.
template <class T>
struct Shared {
    std::optional<T> value;
    std::vector<framework::Completer<bool>> waiters;

    void complete(T result) {
        if (value) return;
        value.emplace(std::move(result));
        for (framework::Completer<bool>& waiter : std::exchange(waiters, {})) waiter.complete(true);
    }
};

template <class T>
QCoro::Task<T> waitFor(std::shared_ptr<Shared<T>> shared) {
    if (!shared->value) {
        framework::Completer<bool> turn;
        shared->waiters.push_back(turn);
        auto done = turn.future();
        co_await done;
    }
    co_return T(*shared->value);
}

struct SubjectOutcome {
    SubjectSyncPhase phase = SubjectSyncPhase::failed;
    QList<QPair<QString, qint64>> syncedTypes;
    QString message;
};

struct SyncJob {
    QString id;
    QString workspacePath;
    qint64 projectId = 0;
    QHash<QString, SubjectSyncTarget> targets;
    QStringList order;
    QHash<QString, SubjectSyncItem> items;
    QStringList queue;
    QStringList activeKeys;
    bool cancelRequested = false;
    bool finished = false;
    bool closed = false;
    std::shared_ptr<Shared<bool>> done = std::make_shared<Shared<bool>>();
    // The job's one token refresh, shared by its subjects whose reply said 401.
    std::shared_ptr<Shared<bool>> tokenRefresh;
};

}  // namespace scholar_sync_detail

namespace {

using scholar_sync_detail::Shared;
using scholar_sync_detail::SubjectOutcome;
using scholar_sync_detail::SyncJob;
using scholar_sync_detail::waitFor;

constexpr int kConcurrency = 2;
constexpr qint64 kDayMs = 86'400'000;

ScholarSyncException projectMismatch(qint64 stored, qint64 job) {
    return ScholarSyncException(
        QStringLiteral("scholar.sync.state_project_mismatch"),
        QStringLiteral("sync_state.json belongs to project %1, not %2.").arg(stored).arg(job));
}

qint64 syncWindowStart(const std::optional<ScholarSyncStateDocument>& document, qint64 subjectId) {
    if (!document) return 0;
    const ScholarSubjectSyncRecord* record = document->subject(subjectId);
    if (!record || record->perType.isEmpty()) return 0;
    qint64 smallest = record->perType.front().second.lastSyncAt;
    for (const auto& [type, mark] : record->perType) smallest = std::min(smallest, mark.lastSyncAt);
    return std::max<qint64>(0, smallest - kDayMs);
}

QString subjectFailureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ScholarSyncException& e) {
        return e.code();
    } catch (...) {
        return framework::errorText(std::current_exception());
    }
}

}  // namespace

bool isTerminalPhase(SubjectSyncPhase phase) {
    return phase == SubjectSyncPhase::synced || phase == SubjectSyncPhase::partial ||
           phase == SubjectSyncPhase::failed || phase == SubjectSyncPhase::cancelled;
}

ScholarSubjectSyncService::ScholarSubjectSyncService(DownloadFunction download,
                                                     TokenRefresh refresh, QObject* parent)
    : QObject(parent), _download(std::move(download)), _refresh(std::move(refresh)) {}

ScholarSubjectSyncService::~ScholarSubjectSyncService() = default;

bool ScholarSubjectSyncService::isBusy() const {
    return std::any_of(_jobs.cbegin(), _jobs.cend(),
                       [](const std::shared_ptr<Job>& job) { return !job->finished; });
}

QCoro::Task<SubjectSyncJobResult> ScholarSubjectSyncService::sync(
    QString jobId, qint64 projectId, QString workspacePath, QList<SubjectSyncTarget> targets) {
    if (framework::isUnicodeBlank(jobId)) throw std::invalid_argument("jobId: must not be empty");
    if (projectId <= 0) throw std::invalid_argument("projectId: must be positive");
    std::shared_ptr<Job> job = _jobs.value(jobId);
    if (!job || job->finished) {
        const bool wasBusy = isBusy();
        job = std::make_shared<Job>();
        job->id = jobId;
        job->workspacePath = workspacePath;
        job->projectId = projectId;
        _jobs.insert(jobId, job);
        _latestJobIds.insert(workspacePath + u'#' + QString::number(projectId), jobId);
        const QDateTime now = framework::Clock::now();
        for (const SubjectSyncTarget& target : targets) {
            const QString key = target.key();
            if (job->items.contains(key)) continue;
            job->order.append(key);
            SubjectSyncItem item{target};
            if (target.subjectId > 0) {
                job->targets.insert(key, target);
                job->queue.append(key);
            } else {
                item.phase = SubjectSyncPhase::failed;
                item.message = QStringLiteral("scholar.sync.subject_id_invalid");
                item.completedAt = now;
            }
            job->items.insert(key, item);
        }
        if (!wasBusy) Q_EMIT busyChanged();
        framework::fireAndForget(runJob(job), QStringLiteral("scholar subject sync job"));
    }
    co_await waitFor(job->done);
    co_return SubjectSyncJobResult{job->id, snapshotOf(*job)};
}

QCoro::Task<void> ScholarSubjectSyncService::runJob(std::shared_ptr<Job> job) {
    publish(*job);
    std::vector<QCoro::Task<void>> workers;
    const int count = std::min<int>(kConcurrency, int(job->queue.size()));
    for (int i = 0; i < count; ++i) workers.push_back(worker(job));
    for (QCoro::Task<void>& running : workers) co_await running;
    if (job->cancelRequested) cancelQueued(*job);
    job->finished = true;
    publish(*job);
    close(*job);
    if (!isBusy()) Q_EMIT busyChanged();
    job->done->complete(true);
}

QCoro::Task<void> ScholarSubjectSyncService::worker(std::shared_ptr<Job> job) {
    while (!job->queue.isEmpty() && !job->cancelRequested) {
        const QString key = job->queue.takeFirst();
        const auto target = job->targets.constFind(key);
        if (target == job->targets.constEnd()) continue;
        co_await processTarget(job, *target);
    }
    if (job->cancelRequested) cancelQueued(*job);
}

QCoro::Task<void> ScholarSubjectSyncService::processTarget(std::shared_ptr<Job> job,
                                                           SubjectSyncTarget target) {
    const QString key = target.key();
    job->activeKeys.append(key);
    updateItem(*job, key, [](SubjectSyncItem& item) {
        item.phase = SubjectSyncPhase::checking;
        item.startedAt = framework::Clock::now();
    });
    // Keyed by workspace too: a job for another workspace must write its own batches.
    const QString flightKey = job->workspacePath + u'#' + key;
    std::shared_ptr<Shared<Outcome>> flight = _inFlight.value(flightKey);
    if (!flight) {
        flight = std::make_shared<Shared<Outcome>>();
        _inFlight.insert(flightKey, flight);
        framework::fireAndForget(runFlight(job, target, flight),
                                 QStringLiteral("scholar subject sync"));
    }
    const Outcome outcome = co_await waitFor(flight);
    updateItem(*job, key, [&](SubjectSyncItem& item) {
        item.phase = outcome.phase;
        item.progress = 1.0;
        item.syncedTypes = outcome.syncedTypes;
        item.message = outcome.message;
        item.completedAt = framework::Clock::now();
    });
    if (_inFlight.value(flightKey) == flight) _inFlight.remove(flightKey);
    job->activeKeys.removeAll(key);
}

QCoro::Task<void> ScholarSubjectSyncService::runFlight(std::shared_ptr<Job> job,
                                                       SubjectSyncTarget target,
                                                       std::shared_ptr<Shared<Outcome>> flight) {
    flight->complete(co_await subjectSync(job, target));
}

QCoro::Task<ScholarSubjectSyncService::Outcome> ScholarSubjectSyncService::subjectSync(
    std::shared_ptr<Job> job, SubjectSyncTarget target) {
    const QString path = job->workspacePath;
    try {
        std::optional<ScholarSyncStateDocument> document;
        {
            framework::AsyncMutex::Guard guard = co_await stateLock(path).lock();
            document = co_await _stateStore.load(path);
        }
        if (document && document->projectId != job->projectId) {
            throw projectMismatch(document->projectId, job->projectId);
        }
        const qint64 start = syncWindowStart(document, target.subjectId);
        const qint64 end = framework::Clock::nowMs();
        updateItem(*job, target.key(),
                   [](SubjectSyncItem& item) { item.phase = SubjectSyncPhase::syncing; });

        ScholarSubjectBatchOutcome written;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QByteArray reply = (co_await _download(target.subjectId, start, end)).toUtf8();
            ScholarSubjectBatchInput input{path,
                                           reply,
                                           target.groupId,
                                           target.groupName,
                                           target.subjectId,
                                           target.subjectName,
                                           start,
                                           end,
                                           framework::Clock::now()};
            written = co_await runSubjectBatches(std::move(input));
            const bool expired = !written.report && written.replyCode == 401;
            if (!expired || attempt > 0 || !(co_await refreshOnce(job))) break;
        }
        if (!written.report) {
            if (!written.code.isEmpty()) throw ScholarSyncException(written.code, written.message);
            throw framework::StateError(written.message);
        }
        const ScholarSubjectBatchReport& report = *written.report;
        if (!report.rowsByType.isEmpty()) {
            co_await recordWatermarks(job, target, end, report.rowsByType);
        }
        Outcome outcome;
        outcome.syncedTypes = report.rowsByType;
        outcome.message = report.errors.join(QStringLiteral("; "));
        outcome.phase = report.errors.isEmpty()        ? SubjectSyncPhase::synced
                        : !report.rowsByType.isEmpty() ? SubjectSyncPhase::partial
                                                       : SubjectSyncPhase::failed;
        co_return outcome;
    } catch (...) {
        co_return Outcome{
            SubjectSyncPhase::failed, {}, subjectFailureText(std::current_exception())};
    }
}

QCoro::Task<bool> ScholarSubjectSyncService::refreshOnce(std::shared_ptr<Job> job) {
    if (!_refresh) co_return false;
    if (!job->tokenRefresh) {
        job->tokenRefresh = std::make_shared<Shared<bool>>();
        bool refreshed = false;
        try {
            refreshed = co_await _refresh();
        } catch (...) {
            refreshed = false;
        }
        if (!refreshed) framework::Application::emit(framework::EventType::tokenExpired);
        job->tokenRefresh->complete(refreshed);
    }
    co_return co_await waitFor(job->tokenRefresh);
}

QCoro::Task<void> ScholarSubjectSyncService::recordWatermarks(
    std::shared_ptr<Job> job, SubjectSyncTarget target, qint64 windowEnd,
    QList<QPair<QString, qint64>> rowsByType) {
    const QString path = job->workspacePath;
    framework::AsyncMutex::Guard guard = co_await stateLock(path).lock();
    ScholarSyncStateDocument document =
        (co_await _stateStore.load(path)).value_or(ScholarSyncStateDocument{job->projectId});
    if (document.projectId != job->projectId) {
        throw projectMismatch(document.projectId, job->projectId);
    }
    const ScholarSubjectSyncRecord* previous = document.subject(target.subjectId);
    ScholarSubjectSyncRecord record{target.subjectNo, target.groupId, windowEnd,
                                    previous ? previous->perType : decltype(record.perType)()};
    for (const QPair<QString, qint64>& written : rowsByType) {
        const ScholarTypeWatermark mark{windowEnd, written.second};
        const QString& type = written.first;
        const auto it = std::find_if(record.perType.begin(), record.perType.end(),
                                     [&](const auto& entry) { return entry.first == type; });
        if (it != record.perType.end()) {
            it->second = mark;
        } else {
            record.perType.append({type, mark});
        }
    }
    document =
        document.withLastFetchedAt(windowEnd).withSubject(target.subjectId, std::move(record));
    co_await _stateStore.save(path, std::move(document));
}

framework::AsyncMutex& ScholarSubjectSyncService::stateLock(const QString& workspacePath) {
    std::shared_ptr<framework::AsyncMutex>& lock = _stateLocks[workspacePath];
    if (!lock) lock = std::make_shared<framework::AsyncMutex>();
    return *lock;
}

std::optional<ScholarSyncJobWatch> ScholarSubjectSyncService::watchJob(const QString& jobId) const {
    const std::shared_ptr<Job> job = _jobs.value(jobId);
    if (!job) return std::nullopt;
    return ScholarSyncJobWatch{snapshotOf(*job), !job->closed};
}

void ScholarSubjectSyncService::cancel(const QString& jobId) {
    const std::shared_ptr<Job> job = _jobs.value(jobId);
    if (job && !job->finished) cancelJob(*job);
}

void ScholarSubjectSyncService::cancelJob(Job& job) {
    job.cancelRequested = true;
    cancelQueued(job);
    publish(job);
}

void ScholarSubjectSyncService::cancelQueued(Job& job) {
    const QStringList queued = std::exchange(job.queue, {});
    const QDateTime now = framework::Clock::now();
    for (const QString& key : queued) {
        if (!job.targets.contains(key)) continue;
        SubjectSyncItem item = job.items.value(key, SubjectSyncItem{job.targets.value(key)});
        item.phase = SubjectSyncPhase::cancelled;
        item.completedAt = now;
        job.items.insert(key, item);
    }
    publish(job);
}

bool ScholarSubjectSyncService::isSyncing(const QString& workspacePath) const {
    return std::any_of(_jobs.cbegin(), _jobs.cend(), [&](const std::shared_ptr<Job>& job) {
        return !job->finished && job->workspacePath == workspacePath;
    });
}

std::optional<QString> ScholarSubjectSyncService::latestJobId(qint64 projectId,
                                                              const QString& workspacePath) const {
    const auto it = _latestJobIds.constFind(workspacePath + u'#' + QString::number(projectId));
    if (it == _latestJobIds.constEnd()) return std::nullopt;
    return *it;
}

QCoro::Task<void> ScholarSubjectSyncService::dispose() {
    const QList<std::shared_ptr<Job>> jobs = _jobs.values();
    for (const std::shared_ptr<Job>& job : jobs) {
        if (!job->finished) cancelJob(*job);
        close(*job);
    }
    _jobs.clear();
    _inFlight.clear();
    _latestJobIds.clear();
    Q_EMIT busyChanged();
    co_return;
}

void ScholarSubjectSyncService::updateItem(Job& job, const QString& key,
                                           const std::function<void(SubjectSyncItem&)>& change) {
    SubjectSyncItem item = job.items.value(key, SubjectSyncItem{job.targets.value(key)});
    change(item);
    job.items.insert(key, item);
    publish(job);
}

void ScholarSubjectSyncService::publish(Job& job) {
    if (job.closed) return;
    Q_EMIT snapshotPublished(job.id, snapshotOf(job));
}

void ScholarSubjectSyncService::close(Job& job) {
    if (job.closed) return;
    job.closed = true;
    Q_EMIT jobClosed(job.id);
}

ScholarSubjectSyncSnapshot ScholarSubjectSyncService::snapshotOf(const Job& job) const {
    ScholarSubjectSyncSnapshot snapshot;
    snapshot.activeKeys = job.activeKeys;
    qsizetype terminal = 0;
    for (const QString& key : job.order) {
        const SubjectSyncItem& item = job.items[key];
        if (isTerminalPhase(item.phase)) ++terminal;
        snapshot.items.append(item);
    }
    snapshot.progress = job.order.isEmpty() ? 0.0 : double(terminal) / double(job.order.size());
    return snapshot;
}

}  // namespace agent_benches
