#include "quintarel/services/dream/auto_dream_store.h"

#include <exception>

#include "framework/platform/owner_bound.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/services/dream/auto_dream_scheduler.h"
#include "quintarel/services/dream/auto_dream_sync_service.h"

namespace quintarel {

using framework::Json;

AutoDreamStore::AutoDreamStore(std::shared_ptr<AutoDreamMetaQueue> metaQueue,
                               std::shared_ptr<AutoDreamEventStream> events,
                               std::shared_ptr<AutoDreamScheduler> scheduler,
                               std::function<std::shared_ptr<AutoDreamSyncService>()> syncService,
                               QObject* parent)
    : QObject(parent),
      metaQueue_(std::move(metaQueue)),
      events_(std::move(events)),
      scheduler_(std::move(scheduler)),
      syncService_(std::move(syncService)) {
    subscription_ = connect(events_.get(), &AutoDreamEventStream::dreamEvent, this,
                            &AutoDreamStore::handleEvent);
}

bool AutoDreamStore::isRunning() const {
    switch (status_) {
        case AutoDreamStatus::scheduled:
        case AutoDreamStatus::collecting:
        case AutoDreamStatus::episodizing:
        case AutoDreamStatus::extracting:
        case AutoDreamStatus::merging:
        case AutoDreamStatus::materializing:
        case AutoDreamStatus::persisting:
            return true;
        default:
            return false;
    }
}

bool AutoDreamStore::hasOutputCandidates() const {
    return !cardCandidates_.isEmpty() || !formCandidates_.isEmpty() || !reportMaterials_.isEmpty();
}

void AutoDreamStore::applyMeta(const AutoDreamMeta& meta) {
    assign(status_, meta.status, &AutoDreamStore::statusChanged);
    assign(activeRunId_, meta.activeRunId, &AutoDreamStore::activeRunIdChanged);
    assign(lastCompletedAt_, meta.lastCompletedAt, &AutoDreamStore::lastCompletedAtChanged);
    assign(lastPromptMessage_, meta.lastPromptMessage, &AutoDreamStore::lastPromptMessageChanged);
    assign(phaseCheckpoint_, meta.phaseCheckpoint, &AutoDreamStore::phaseCheckpointChanged);
    assign(lastManifestHash_, meta.lastManifestHash, &AutoDreamStore::lastManifestHashChanged);
    assign(message_, meta.lastPromptMessage, &AutoDreamStore::messageChanged);
    assign(enabled_, meta.settings.enabled, &AutoDreamStore::enabledChanged);
    assign(triggerTimes_, meta.settings.triggerTimes, &AutoDreamStore::triggerTimesChanged);
}

namespace {

// The refresh after an event is not awaited by anyone, so it may outlast the store: it holds
// the queue it reads.
QCoro::Task<AutoDreamMeta> readMetaKeepingQueue(std::shared_ptr<AutoDreamMetaQueue> queue) {
    QCoro::Task<AutoDreamMeta> reading = queue->read();
    co_return co_await std::move(reading);
}

}  // namespace

QCoro::Task<> AutoDreamStore::initialize() {
    const std::shared_ptr<AutoDreamStore> self = shared_from_this();
    QCoro::Task<AutoDreamMeta> reading = metaQueue_->read();
    applyMeta(co_await std::move(reading));
}

void AutoDreamStore::setCandidates(QStringList& list, const Json& value,
                                   void (AutoDreamStore::*changed)()) {
    QStringList texts;
    if (value.is_array()) {
        for (const Json& e : value) {
            if (e.is_string()) texts.append(e.get<QString>());
        }
    }
    const bool had = hasOutputCandidates();
    assign(list, texts, changed);
    if (had != hasOutputCandidates()) Q_EMIT outputCandidatesChanged();
}

void AutoDreamStore::handleEvent(const AutoDreamEvent& event) {
    assign(activeRunId_, std::optional(event.runId), &AutoDreamStore::activeRunIdChanged);
    assign(status_, event.status, &AutoDreamStore::statusChanged);
    assign(progress_, event.progress, &AutoDreamStore::progressChanged);
    assign(message_, std::optional(event.message), &AutoDreamStore::messageChanged);
    assign(lastEventAt_, std::optional(event.createdAt), &AutoDreamStore::lastEventAtChanged);
    assign(errorMessage_,
           event.status == AutoDreamStatus::failed ? std::optional(event.message) : std::nullopt,
           &AutoDreamStore::errorMessageChanged);
    if (event.status != AutoDreamStatus::completed) return;
    assign(lastCompletedAt_, std::optional(event.createdAt),
           &AutoDreamStore::lastCompletedAtChanged);
    assign(lastPromptMessage_, std::optional(event.message),
           &AutoDreamStore::lastPromptMessageChanged);
    const auto entry = [&event](const char* key) {
        return event.payload.is_object() ? event.payload.value(key, Json()) : Json();
    };
    setCandidates(cardCandidates_, entry("cardCandidates"), &AutoDreamStore::cardCandidatesChanged);
    setCandidates(formCandidates_, entry("formCandidates"), &AutoDreamStore::formCandidatesChanged);
    setCandidates(reportMaterials_, entry("reportMaterials"),
                  &AutoDreamStore::reportMaterialsChanged);
    framework::bindTo(
        this, readMetaKeepingQueue(metaQueue_),
        [this](AutoDreamMeta meta) {
            assign(phaseCheckpoint_, meta.phaseCheckpoint, &AutoDreamStore::phaseCheckpointChanged);
            assign(lastManifestHash_, meta.lastManifestHash,
                   &AutoDreamStore::lastManifestHashChanged);
        },
        QStringLiteral("AutoDreamStore meta refresh"));
}

QCoro::Task<> AutoDreamStore::generateNow() {
    const std::shared_ptr<AutoDreamStore> self = shared_from_this();
    QCoro::Task<> running = scheduler_->generateNow();
    co_await std::move(running);
}

QCoro::Task<> AutoDreamStore::setEnabled(bool enabled) {
    const std::shared_ptr<AutoDreamStore> self = shared_from_this();
    assign(enabled_, enabled, &AutoDreamStore::enabledChanged);
    QCoro::Task<> storing = scheduler_->setEnabled(enabled);
    co_await std::move(storing);
    QCoro::Task<AutoDreamMeta> reading = metaQueue_->read();
    const AutoDreamMeta meta = co_await std::move(reading);
    assign(status_, meta.status, &AutoDreamStore::statusChanged);
    assign(phaseCheckpoint_, meta.phaseCheckpoint, &AutoDreamStore::phaseCheckpointChanged);
}

QCoro::Task<> AutoDreamStore::setTriggerTimes(QStringList times) {
    const std::shared_ptr<AutoDreamStore> self = shared_from_this();
    QCoro::Task<> storing = scheduler_->setTriggerTimes(std::move(times));
    co_await std::move(storing);
    QCoro::Task<AutoDreamMeta> reading = metaQueue_->read();
    const AutoDreamMeta meta = co_await std::move(reading);
    assign(triggerTimes_, meta.settings.triggerTimes, &AutoDreamStore::triggerTimesChanged);
    assign(phaseCheckpoint_, meta.phaseCheckpoint, &AutoDreamStore::phaseCheckpointChanged);
}

void AutoDreamStore::setCloudSyncing(bool value) {
    assign(isCloudSyncing_, value, &AutoDreamStore::isCloudSyncingChanged);
}

QCoro::Task<> AutoDreamStore::pushPendingToCloud() {
    const std::shared_ptr<AutoDreamSyncService> sync = syncService_ ? syncService_() : nullptr;
    if (!sync) co_return;
    const std::shared_ptr<AutoDreamStore> self = shared_from_this();
    setCloudSyncing(true);
    std::exception_ptr failure;
    try {
        QCoro::Task<AutoDreamSyncSummary> pushing = sync->pushPendingRuns();
        co_await std::move(pushing);
    } catch (...) {
        failure = std::current_exception();
    }
    setCloudSyncing(false);
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> AutoDreamStore::restoreFromCloud() {
    const std::shared_ptr<AutoDreamSyncService> sync = syncService_ ? syncService_() : nullptr;
    if (!sync) co_return;
    const std::shared_ptr<AutoDreamStore> self = shared_from_this();
    setCloudSyncing(true);
    std::exception_ptr failure;
    try {
        QCoro::Task<AutoDreamSyncSummary> restoring = sync->restoreLatestFromCloud(true);
        co_await std::move(restoring);
        QCoro::Task<> reloading = initialize();
        co_await std::move(reloading);
    } catch (...) {
        failure = std::current_exception();
    }
    setCloudSyncing(false);
    if (failure) std::rethrow_exception(failure);
}

void AutoDreamStore::dispose() { disconnect(subscription_); }

}  // namespace quintarel
