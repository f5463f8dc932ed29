#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/production/zareve_pipeline_job.h"
#include "framework/core/errors.h"

namespace agent_benches {

ZareveProductionBatchRecorder::ZareveProductionBatchRecorder(FileZareveProductionBatchStore store,
                                                             QObject* parent)
    : QObject(parent), _store(std::move(store)) {}

QCoro::Task<void> ZareveProductionBatchRecorder::replace(ZareveProductionBatch batch) {
    QCoro::Task<void> save = _store.save(batch);
    co_await std::move(save);
    _current = std::move(batch);
    Q_EMIT changed();
}

QCoro::Task<void> ZareveProductionBatchRecorder::begin(QString batchId, QString goal,
                                                       QString libraryId) {
    auto guard = co_await _mutex.lock();
    if (_current) co_return;
    ZareveProductionBatchFields f;
    f.batchId = batchId;
    f.libraryId = libraryId;
    f.goal = goal;
    f.maxTotalPages = _pendingPageBudget;
    f.createdAt = zareveUtcNow();
    QCoro::Task<void> created = replace(ZareveProductionBatch(std::move(f)));
    co_await std::move(created);
}

void ZareveProductionBatchRecorder::markNormalizeStarting(bool starting) {
    _normalizeStarting = starting;
    Q_EMIT changed();
}

QCoro::Task<void> ZareveProductionBatchRecorder::markNormalizeStarted(QString jobId) {
    auto guard = co_await _mutex.lock();
    if (!_current) {
        throw framework::StateError(QStringLiteral("zareve_production.batch_not_started"));
    }
    QCoro::Task<void> started = replace(_current->withNormalizeJob(jobId));
    co_await std::move(started);
}

QCoro::Task<void> ZareveProductionBatchRecorder::applyNormalizeEvent(PipelineJobEvent event) {
    auto guard = co_await _mutex.lock();
    if (!_current || event.jobId != _current->fields().normalizeJobId ||
        event.sequence <= _current->fields().normalizeLatestSequence) {
        co_return;
    }
    QCoro::Task<void> applied = replace(_current->applyNormalizeEvent(event));
    co_await std::move(applied);
}

QCoro::Task<void> ZareveProductionBatchRecorder::setMaxTotalPages(qint64 pages) {
    if (pages < 1 || pages > 10) {
        throw ZareveArgumentError(QStringLiteral("zareve_production.page_budget_invalid"));
    }
    auto guard = co_await _mutex.lock();
    _pendingPageBudget = pages;
    if (!_current) {
        Q_EMIT changed();
        co_return;
    }
    QCoro::Task<void> budgeted = replace(_current->withMaxTotalPages(pages));
    co_await std::move(budgeted);
}

QList<ZareveArtifactRef> ZareveProductionBatchRecorder::requireAcceptedSourceRefs() const {
    if (_current) {
        if (const auto violation = _current->invariantViolation()) {
            throw ZareveProductionBatchInvariantException(*violation, _current->acceptedCount(),
                                                          _current->targetAccepted());
        }
        auto refs = _current->acceptedSourceRefs();
        if (!refs.isEmpty()) return refs;
    }
    throw framework::StateError(QStringLiteral("zareve_production.accepted_sources_required"));
}

void ZareveProductionBatchRecorder::resetForNewConversation() {
    _current.reset();
    Q_EMIT changed();
}

QCoro::Task<void> ZareveProductionBatchRecorder::restoreLatest() {
    auto guard = co_await _mutex.lock();
    QCoro::Task<QList<ZareveProductionBatch>> listing = _store.list();
    const QList<ZareveProductionBatch> batches = co_await std::move(listing);
    std::optional<ZareveProductionBatch> latest;
    bool completed = false;
    if (!batches.isEmpty()) {
        latest = batches.first();
        if (latest->status() == ZareveProductionBatchStatus::searching &&
            latest->pageCount() >= latest->maxTotalPages()) {
            latest = latest->completeSourceCollection(
                ZareveProductionSourceStopReason::pageBudgetExhausted);
            completed = true;
        }
    }
    _current = latest;
    if (_current) _pendingPageBudget = _current->maxTotalPages();
    if (completed) {
        QCoro::Task<void> save = _store.save(*_current);
        co_await std::move(save);
    }
    Q_EMIT changed();
}

QCoro::Task<ZareveProductionNextAction> ZareveProductionBatchRecorder::record(
    ZareveProductionQueryRun run, bool hasNextPage) {
    auto guard = co_await _mutex.lock();
    if (!_current) {
        throw framework::StateError(QStringLiteral("zareve_production.batch_not_started"));
    }
    const ZareveProductionBatch batch = *_current;
    if (const auto violation = batch.invariantViolation()) {
        throw ZareveProductionBatchInvariantException(*violation, batch.acceptedCount(),
                                                      batch.targetAccepted());
    }
    if (batch.sourceCollectionComplete()) {
        throw ZareveProductionBatchInvariantException(
            QStringLiteral("zareve_production.source_collection_complete"), batch.acceptedCount(),
            batch.targetAccepted());
    }
    QCoro::Task<QSet<QString>> others = _store.acceptedSourceIds(batch.batchId());
    QSet<QString> known = co_await std::move(others);
    for (const auto& ref : batch.acceptedSourceRefs()) known.insert(ref.id);
    const ZareveProductionQueryRun kept = run.excludingKnownSourceRefs(known);
    const qint64 pageAccepted = kept.effectiveAcceptedCount();
    if (pageAccepted > batch.targetAccepted() - batch.acceptedCount()) {
        throw ZareveProductionBatchInvariantException(
            QStringLiteral("zareve_production.target_exceeded"), batch.acceptedCount(),
            batch.targetAccepted(), pageAccepted);
    }
    ZareveProductionBatch next = batch.addRun(kept);
    const ZareveProductionNextAction action = next.decideNext(hasNextPage);
    if (action == ZareveProductionNextAction::stopSatisfied) {
        next = next.completeSourceCollection(ZareveProductionSourceStopReason::targetSatisfied);
    } else if (action == ZareveProductionNextAction::stopPageBudget) {
        next = next.completeSourceCollection(ZareveProductionSourceStopReason::pageBudgetExhausted);
    }
    QCoro::Task<void> recorded = replace(std::move(next));
    co_await std::move(recorded);
    co_return action;
}

}  // namespace agent_benches
