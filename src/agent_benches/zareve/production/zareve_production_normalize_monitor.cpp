#include "agent_benches/zareve/production/zareve_production_normalize_monitor.h"

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/zareve/production/zareve_pipeline_job.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "framework/core/errors.h"
#include "framework/platform/owner_bound.h"

namespace agent_benches {

namespace {

bool isFinished(const std::optional<ZarevePipelineJobStatus>& status) {
    return status == ZarevePipelineJobStatus::succeeded ||
           status == ZarevePipelineJobStatus::failed ||
           status == ZarevePipelineJobStatus::cancelled;
}

}  // namespace

ZareveProductionNormalizeMonitor::ZareveProductionNormalizeMonitor(
    PipelineJobPort* port, ZareveProductionBatchRecorder* recorder, QObject* parent)
    : QObject(parent), _port(port), _recorder(recorder) {}

ZareveProductionNormalizeMonitor::~ZareveProductionNormalizeMonitor() = default;

QCoro::Task<void> ZareveProductionNormalizeMonitor::restoreAndObserve() {
    std::optional<QString> jobId;
    QCoro::Task<void> restore = _recorder->restoreLatest();
    QCoro::Task<> restored = framework::bindAwait(this, std::move(restore), [this, &jobId] {
        const auto& batch = _recorder->currentBatch();
        if (!_disposed && batch && !isFinished(batch->fields().normalizeStatus)) {
            jobId = batch->fields().normalizeJobId;
        }
    });
    co_await std::move(restored);
    if (!jobId) co_return;
    try {
        QCoro::Task<PipelineJobEvent> latest = _port->get(*jobId);
        QCoro::Task<> fetched = framework::bindAwait(
            this, std::move(latest), [this, id = *jobId](PipelineJobEvent event) {
                framework::bindTo(
                    this, _recorder->applyNormalizeEvent(std::move(event)),
                    [this, id] {
                        const auto& batch = _recorder->currentBatch();
                        if (_disposed || !batch || isFinished(batch->fields().normalizeStatus)) {
                            return;
                        }
                        subscribe(id, batch->fields().normalizeLatestSequence);
                    },
                    QStringLiteral("restored normalize event"));
            });
        co_await std::move(fetched);
    } catch (const framework::StateError& e) {
        qCInfo(lcAgentBenches) << "normalize job not restored:" << e.what();
    }
}

void ZareveProductionNormalizeMonitor::observeStartedJob(const QString& jobId) {
    _subscription.reset();
    if (_disposed) return;
    subscribe(jobId, 0);
}

void ZareveProductionNormalizeMonitor::dispose() {
    _disposed = true;
    _subscription.reset();
}

void ZareveProductionNormalizeMonitor::subscribe(const QString& jobId, qint64 afterSequence) {
    _subscription = _port->events(jobId, afterSequence);
    connect(_subscription.get(), &PipelineJobEventStream::received, this,
            &ZareveProductionNormalizeMonitor::applyEvent);
    // A failed stream ends the following; the batch keeps its last state.
    connect(_subscription.get(), &PipelineJobEventStream::failed, this, [](const QString& message) {
        qCInfo(lcAgentBenches) << "normalize event stream failed:" << message;
    });
}

void ZareveProductionNormalizeMonitor::applyEvent(const PipelineJobEvent& event) {
    framework::bindTo(
        _recorder, _recorder->applyNormalizeEvent(event), [] {},
        QStringLiteral("normalize job event"));
}

}  // namespace agent_benches
