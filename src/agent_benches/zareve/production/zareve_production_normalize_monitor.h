#pragma once

#include <QCoroTask>
#include <QObject>
#include <memory>

namespace agent_benches {

class PipelineJobPort;
class PipelineJobEventStream;
class ZareveProductionBatchRecorder;
struct PipelineJobEvent;

// Feeds the events of the current batch's normalize job into the recorder, from bench start
// until dispose. Holds at most one subscription. UI thread only.
class ZareveProductionNormalizeMonitor : public QObject {
    Q_OBJECT
public:
    ZareveProductionNormalizeMonitor(PipelineJobPort* port, ZareveProductionBatchRecorder* recorder,
                                     QObject* parent = nullptr);
    ~ZareveProductionNormalizeMonitor() override;

    // Restores the newest batch and follows its unfinished job; an unreachable pipeline or an
    // event that does not apply ends it quietly.
    QCoro::Task<void> restoreAndObserve();
    void observeStartedJob(const QString& jobId);
    void dispose();
    bool isObserving() const { return _subscription != nullptr; }

private:
    void subscribe(const QString& jobId, qint64 afterSequence);
    void applyEvent(const PipelineJobEvent& event);

    PipelineJobPort* _port;
    ZareveProductionBatchRecorder* _recorder;
    std::unique_ptr<PipelineJobEventStream> _subscription;
    bool _disposed = false;
};

}  // namespace agent_benches
