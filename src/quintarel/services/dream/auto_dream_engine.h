#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/platform/async_mutex.h"
#include "framework/platform/completer.h"
#include "quintarel/models/auto_dream_meta.h"
#include "quintarel/services/dream/auto_dream_records.h"

namespace quintarel {

class AutoDreamEventStream;
class AutoDreamInputCollector;
class AutoDreamMetaQueue;
class AutoDreamRepository;
class AutoDreamSynthesizer;
class MurnDirectoryService;

// Runs one dream at a time: reads the meta, takes or resumes a run id, collects, synthesizes,
// writes the DREAM.md files, run copies, manifest and run rows, updates the meta through the
// queue, and broadcasts its progress. Its state lives on the UI thread; file work runs on the
// directory service's workers. Owned through a shared pointer: a run keeps the engine alive.
class AutoDreamEngine : public std::enable_shared_from_this<AutoDreamEngine> {
public:
    AutoDreamEngine(std::shared_ptr<AutoDreamRepository> repository,
                    std::shared_ptr<MurnDirectoryService> directory,
                    std::shared_ptr<AutoDreamInputCollector> collector,
                    std::shared_ptr<AutoDreamSynthesizer> synthesizer,
                    std::shared_ptr<AutoDreamEventStream> events,
                    std::shared_ptr<AutoDreamMetaQueue> metaQueue,
                    std::chrono::milliseconds teardownWait = std::chrono::seconds(10));

    // The result of a completed run; none when a run is going on already, dreaming is disabled
    // (unless `force`), or the run was interrupted or failed. `scheduledFor` is the trigger
    // window; the start time when none. A failure to record a failure propagates.
    QCoro::Task<std::optional<AutoDreamResult>> run(bool force = false,
                                                    std::optional<QDateTime> scheduledFor = {});
    // Records the interruption and then waits for the running run to end, at most the teardown
    // wait; nothing when no run is going on.
    QCoro::Task<> interrupt();

    bool isRunning() const { return isRunning_; }
    // Called with each completed run's result, not awaited.
    void setOnRunCompleted(std::function<void(const AutoDreamResult&)> callback) {
        onRunCompleted_ = std::move(callback);
    }

    // "Dream 已完成：形成 …"
    static QString completionMessage(const AutoDreamResult& result);

private:
    QCoro::Task<std::optional<AutoDreamResult>> runSteps(bool force,
                                                         std::optional<QDateTime> scheduledFor);
    QCoro::Task<> checkpoint(QString note, AutoDreamPhase phase, QString runId,
                             framework::Json details = framework::Json::object());
    QCoro::Task<> emitEvent(QString message, QString runId, AutoDreamStatus status, double progress,
                            framework::Json payload = framework::Json::object());
    QCoro::Task<> persistResult(AutoDreamResult result);
    QCoro::Task<> leaveInterrupted(QString runId);
    QCoro::Task<> leaveFailed(QString runId, QString error);
    void throwIfInterrupted() const;
    void finishRun();

    std::shared_ptr<AutoDreamRepository> repository_;
    std::shared_ptr<MurnDirectoryService> directory_;
    std::shared_ptr<AutoDreamInputCollector> collector_;
    std::shared_ptr<AutoDreamSynthesizer> synthesizer_;
    std::shared_ptr<AutoDreamEventStream> events_;
    std::shared_ptr<AutoDreamMetaQueue> metaQueue_;
    std::chrono::milliseconds teardownWait_;
    std::function<void(const AutoDreamResult&)> onRunCompleted_;
    bool isRunning_ = false;
    bool interruptRequested_ = false;
    // Held by interrupt while it records; the run leaves as interrupted only after it, so its
    // own marks are the last.
    framework::AsyncMutex interruptRecording_;
    // Completed with true when the running run ends; one per waiting interrupt.
    QList<framework::Completer<bool>> runEndWaiters_;
};

// Where the next run's window starts: the collection time, or, when a Murn's activity list came
// back full, just before the last activity taken from the earliest such Murn, so nothing past
// the cap is lost.
QDateTime autoDreamNextSince(const AutoDreamInput& input);

}  // namespace quintarel
