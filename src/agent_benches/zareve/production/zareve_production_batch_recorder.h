#pragma once

#include <QCoroTask>
#include <QObject>
#include <optional>

#include "agent_benches/zareve/production/zareve_production_batch.h"
#include "agent_benches/zareve/production/zareve_production_batch_store.h"
#include "framework/platform/async_mutex.h"

namespace agent_benches {

struct PipelineJobEvent;

// Holds the batch the workbench works on. Every change is saved before it becomes current, and
// changes run one after another, each reading the batch the previous one left. UI thread only.
class ZareveProductionBatchRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasBatch READ hasBatch NOTIFY changed)
    Q_PROPERTY(bool normalizeStarting READ normalizeStarting NOTIFY changed)
    Q_PROPERTY(qint64 pendingPageBudget READ pendingPageBudget NOTIFY changed)
public:
    explicit ZareveProductionBatchRecorder(FileZareveProductionBatchStore store,
                                           QObject* parent = nullptr);

    const FileZareveProductionBatchStore& store() const { return _store; }
    const std::optional<ZareveProductionBatch>& currentBatch() const { return _current; }
    bool hasBatch() const { return _current.has_value(); }
    bool normalizeStarting() const { return _normalizeStarting; }
    qint64 pendingPageBudget() const { return _pendingPageBudget; }

    // Creates a new batch under the pending page budget unless one is current.
    QCoro::Task<void> begin(QString batchId, QString goal, QString libraryId);
    void markNormalizeStarting(bool starting);
    // Throws framework::StateError "zareve_production.batch_not_started" without a batch.
    QCoro::Task<void> markNormalizeStarted(QString jobId);
    QCoro::Task<void> applyNormalizeEvent(PipelineJobEvent event);
    // Throws ZareveArgumentError "zareve_production.page_budget_invalid" outside 1 to 10.
    QCoro::Task<void> setMaxTotalPages(qint64 pages);
    // Throws the invariant exception of a damaged batch, or framework::StateError
    // "zareve_production.accepted_sources_required".
    QList<ZareveArtifactRef> requireAcceptedSourceRefs() const;
    // Drops the current batch; its file stays.
    void resetForNewConversation();
    // Makes the newest stored batch current, completing it when its page budget is used up.
    QCoro::Task<void> restoreLatest();
    // Records one search page and answers the next step.
    QCoro::Task<ZareveProductionNextAction> record(ZareveProductionQueryRun run, bool hasNextPage);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> replace(ZareveProductionBatch batch);

    FileZareveProductionBatchStore _store;
    framework::AsyncMutex _mutex;
    std::optional<ZareveProductionBatch> _current;
    bool _normalizeStarting = false;
    qint64 _pendingPageBudget = 5;
};

}  // namespace agent_benches
