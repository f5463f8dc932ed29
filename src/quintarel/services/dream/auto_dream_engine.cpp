#include "quintarel/services/dream/auto_dream_engine.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTimer>
#include <QUuid>
#include <exception>

#include "framework/core/clock.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/services/dream/auto_dream_event.h"
#include "quintarel/services/dream/auto_dream_input_collector.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/services/dream/auto_dream_repository.h"
#include "quintarel/services/dream/auto_dream_synthesizer.h"

namespace quintarel {

using framework::Json;

namespace {

const QString kEngineInterruptedText = QStringLiteral("Auto Dream interrupted");

Json engineCounts(const AutoDreamResult& result) {
    return Json{{"cardCandidates", result.cardCandidates.size()},
                {"formCandidates", result.formCandidates.size()},
                {"reportMaterials", result.reportMaterials.size()}};
}

Json engineList(const QStringList& items) {
    Json out = Json::array();
    for (const QString& item : items) out.push_back(item);
    return out;
}

AutoDreamPhaseCheckpoint engineCheckpoint(const QString& runId, AutoDreamPhase phase,
                                          const QDateTime& at, const QString& note,
                                          Json details = Json::object()) {
    return AutoDreamPhaseCheckpoint{runId, phase, at, note, std::move(details)};
}

}  // namespace

QDateTime autoDreamNextSince(const AutoDreamInput& input) {
    std::optional<QDateTime> earliestCut;
    for (const AutoDreamMurnInput& murn : input.murns) {
        if (murn.activities.size() < AutoDreamRepository::kActivityLimit) continue;
        const QDateTime last = murn.activities.last().timestamp;
        if (!earliestCut || last < *earliestCut) earliestCut = last;
    }
    return earliestCut ? earliestCut->addMSecs(-1) : input.collectedAt;
}

AutoDreamEngine::AutoDreamEngine(std::shared_ptr<AutoDreamRepository> repository,
                                 std::shared_ptr<MurnDirectoryService> directory,
                                 std::shared_ptr<AutoDreamInputCollector> collector,
                                 std::shared_ptr<AutoDreamSynthesizer> synthesizer,
                                 std::shared_ptr<AutoDreamEventStream> events,
                                 std::shared_ptr<AutoDreamMetaQueue> metaQueue,
                                 std::chrono::milliseconds teardownWait)
    : repository_(std::move(repository)),
      directory_(std::move(directory)),
      collector_(std::move(collector)),
      synthesizer_(std::move(synthesizer)),
      events_(std::move(events)),
      metaQueue_(std::move(metaQueue)),
      teardownWait_(teardownWait) {}

QString AutoDreamEngine::completionMessage(const AutoDreamResult& result) {
    return QStringLiteral("Dream 已完成：形成 %1 个经历片段、%2 条记忆候选、%3 个卡片候选。")
        .arg(result.episodes.size())
        .arg(result.memoryCandidates.size())
        .arg(result.cardCandidates.size());
}

QCoro::Task<std::optional<AutoDreamResult>> AutoDreamEngine::run(
    bool force, std::optional<QDateTime> scheduledFor) {
    // Tested and set before the first wait, so two calls in one tick never start two runs.
    if (isRunning_) co_return std::nullopt;
    isRunning_ = true;
    interruptRequested_ = false;
    const std::shared_ptr<AutoDreamEngine> self = shared_from_this();
    std::exception_ptr failure;
    std::optional<AutoDreamResult> result;
    try {
        QCoro::Task<std::optional<AutoDreamResult>> steps = runSteps(force, scheduledFor);
        result = co_await std::move(steps);
    } catch (...) {
        failure = std::current_exception();
    }
    finishRun();
    if (failure) std::rethrow_exception(failure);
    if (result && onRunCompleted_) onRunCompleted_(*result);
    co_return result;
}

void AutoDreamEngine::finishRun() {
    isRunning_ = false;
    const QList<framework::Completer<bool>> waiters = std::exchange(runEndWaiters_, {});
    for (framework::Completer<bool> waiter : waiters) waiter.complete(true);
}

QCoro::Task<std::optional<AutoDreamResult>> AutoDreamEngine::runSteps(
    bool force, std::optional<QDateTime> scheduledFor) {
    const QDateTime startedAt = framework::Clock::now();
    // A cloud restore writes the same files; the one started first ends first.
    QCoro::Task<framework::AsyncMutex::Guard> excluding = metaQueue_->runExclusion().lock();
    const framework::AsyncMutex::Guard exclusion = co_await std::move(excluding);

    QCoro::Task<AutoDreamMeta> reading = metaQueue_->read();
    const AutoDreamMeta meta = co_await std::move(reading);
    if (!force && !meta.settings.enabled) {
        QCoro::Task<> disabled = emitEvent(QStringLiteral("Auto Dream is disabled"),
                                           meta.activeRunId.value_or(QStringLiteral("disabled")),
                                           AutoDreamStatus::disabled, 0);
        co_await std::move(disabled);
        co_return std::nullopt;
    }
    const QString runId = meta.activeRunId && !meta.activeRunId->isEmpty()
                              ? *meta.activeRunId
                              : QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDateTime since;
    if (meta.nextSince) {
        since = *meta.nextSince;
    } else if (meta.lastCompletedAt) {
        since = *meta.lastCompletedAt;
    } else {
        QCoro::Task<std::optional<QDateTime>> last =
            repository_->lastCompletedAt(QStringLiteral("account"));
        since = (co_await std::move(last)).value_or(QDateTime::fromMSecsSinceEpoch(0));
    }
    const QDateTime window = scheduledFor.value_or(startedAt);

    bool interrupted = false;
    QString error;
    try {
        QCoro::Task<> init = metaQueue_->initDreamRoot();
        co_await std::move(init);
        QCoro::Task<> preflight =
            checkpoint(QStringLiteral("准备运行与初始化目录"), AutoDreamPhase::preflight, runId,
                       Json{{"scheduledFor", window.toMSecsSinceEpoch()},
                            {"lastCompletedAt", since.toMSecsSinceEpoch()}});
        co_await std::move(preflight);
        QCoro::Task<AutoDreamMeta> scheduled =
            metaQueue_->update({.activeRunId = runId,
                                .lastScheduledFor = window,
                                .phaseCheckpoint = engineCheckpoint(
                                    runId, AutoDreamPhase::preflight, framework::Clock::now(),
                                    QStringLiteral("准备运行与初始化目录")),
                                .status = AutoDreamStatus::scheduled});
        co_await std::move(scheduled);

        AutoDreamRunRecord record;
        record.id = runId;
        record.scope = QStringLiteral("account");
        record.status = AutoDreamStatus::scheduled;
        record.syncStatus = AutoDreamSyncStatus::pending;
        record.scheduledFor = window;
        record.startedAt = record.createdAt = record.updatedAt = startedAt;
        record.lastSuccessInputAt = since;
        QCoro::Task<> inserting = repository_->insertRun(record);
        co_await std::move(inserting);

        QCoro::Task<> collecting = emitEvent(QStringLiteral("Collecting account and Murn deltas"),
                                             runId, AutoDreamStatus::collecting, 0.12);
        co_await std::move(collecting);
        QCoro::Task<AutoDreamInput> collect = collector_->collect(runId, since);
        const AutoDreamInput input = co_await std::move(collect);
        QCoro::Task<> manifest = directory_->writeDreamManifest(runId, input.manifest.toJson());
        co_await std::move(manifest);
        QCoro::Task<> replay =
            checkpoint(QStringLiteral("完成回放与输入采集"), AutoDreamPhase::replay, runId,
                       Json{{"manifestHash", input.manifest.hash},
                            {"totalActivities", input.totalActivities()},
                            {"totalChangedFiles", input.totalChangedFiles()}});
        co_await std::move(replay);
        throwIfInterrupted();

        QCoro::Task<> episodizing = emitEvent(QStringLiteral("Building experience episodes"), runId,
                                              AutoDreamStatus::episodizing, 0.35,
                                              Json{{"activities", input.totalActivities()},
                                                   {"changedFiles", input.totalChangedFiles()}});
        co_await std::move(episodizing);
        qint64 selected = 0;
        for (const AutoDreamMurnInput& murn : input.murns) selected += murn.shouldRunLocalDream();
        QCoro::Task<> filter =
            checkpoint(QStringLiteral("筛选高价值候选输入"), AutoDreamPhase::filter, runId,
                       Json{{"selectedMurns", selected}});
        co_await std::move(filter);
        QCoro::Task<> extracting = emitEvent(QStringLiteral("Extracting memory candidates"), runId,
                                             AutoDreamStatus::extracting, 0.5);
        co_await std::move(extracting);
        QCoro::Task<> abstracting = checkpoint(QStringLiteral("抽象经历片段与候选记忆"),
                                               AutoDreamPhase::abstracting, runId);
        co_await std::move(abstracting);
        QCoro::Task<> materializingEvent = emitEvent(QStringLiteral("Materializing Dream result"),
                                                     runId, AutoDreamStatus::materializing, 0.7);
        co_await std::move(materializingEvent);
        QCoro::Task<> materializing = checkpoint(QStringLiteral("开始生成最终内容草稿"),
                                                 AutoDreamPhase::materializing, runId);
        co_await std::move(materializing);

        const AutoDreamResult result = synthesizer_->synthesize(input);

        QCoro::Task<> merging =
            checkpoint(QStringLiteral("合并新候选与旧结果"), AutoDreamPhase::merging, runId,
                       Json{{"mergeActions", result.memoryMergeActions.size()}});
        co_await std::move(merging);
        QCoro::Task<> forgetting =
            checkpoint(QStringLiteral("执行遗忘与降权"), AutoDreamPhase::forgetting, runId,
                       Json{{"forgottenItems", result.forgottenItems.size()}});
        co_await std::move(forgetting);
        throwIfInterrupted();

        QCoro::Task<> actionizing = checkpoint(
            QStringLiteral("生成今日重点与待办"), AutoDreamPhase::actionizing, runId,
            Json{{"todayFocus", result.todayFocus.size()}, {"openLoops", result.openLoops.size()}});
        co_await std::move(actionizing);
        QCoro::Task<> persistingCheckpoint =
            checkpoint(QStringLiteral("写入 DREAM.md 和运行元数据"), AutoDreamPhase::persisting,
                       runId, engineCounts(result));
        co_await std::move(persistingCheckpoint);
        QCoro::Task<> persistingEvent =
            emitEvent(QStringLiteral("Persisting DREAM.md and metadata"), runId,
                      AutoDreamStatus::persisting, 0.86);
        co_await std::move(persistingEvent);
        QCoro::Task<> persisting = persistResult(result);
        co_await std::move(persisting);

        const QDateTime completedAt = framework::Clock::now();
        const QString message = completionMessage(result);
        QCoro::Task<> updating =
            repository_->updateRun(runId, AutoDreamStatus::completed, AutoDreamSyncStatus::pending,
                                   {.completedAt = completedAt,
                                    .inputWatermark = result.inputWatermark,
                                    .summary = message,
                                    .resultJson = result.toJson()});
        co_await std::move(updating);
        QCoro::Task<AutoDreamMeta> completing = metaQueue_->update(
            [runId, completedAt, window, message, hash = input.manifest.hash,
             episodes = result.episodes.size(),
             nextSince = autoDreamNextSince(input)](const AutoDreamMeta& current) {
                return current.copyWith({.clearActiveRunId = true,
                                         .lastCompletedAt = completedAt,
                                         .lastManifestHash = hash,
                                         .lastPromptMessage = message,
                                         .lastScheduledFor = window,
                                         .phaseCheckpoint = engineCheckpoint(
                                             runId, AutoDreamPhase::completed, completedAt, message,
                                             Json{{"manifestHash", hash}, {"episodes", episodes}}),
                                         .status = AutoDreamStatus::completed,
                                         .nextSince = nextSince});
            });
        co_await std::move(completing);
        QCoro::Task<> completed =
            emitEvent(message, runId, AutoDreamStatus::completed, 1.0,
                      Json{{"cardCandidates", engineList(result.cardCandidates)},
                           {"formCandidates", engineList(result.formCandidates)},
                           {"reportMaterials", engineList(result.reportMaterials)}});
        co_await std::move(completed);
        co_return result;
    } catch (const AutoDreamInterruptedException&) {
        interrupted = true;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        qCCritical(lcQuintarel).noquote() << "AutoDreamEngine.run failed: " + error;
    }
    if (interrupted) {
        QCoro::Task<> leaving = leaveInterrupted(runId);
        co_await std::move(leaving);
    } else {
        QCoro::Task<> leaving = leaveFailed(runId, error);
        co_await std::move(leaving);
    }
    co_return std::nullopt;
}

void AutoDreamEngine::throwIfInterrupted() const {
    if (interruptRequested_) throw AutoDreamInterruptedException();
}

QCoro::Task<> AutoDreamEngine::leaveInterrupted(QString runId) {
    QCoro::Task<framework::AsyncMutex::Guard> waiting = interruptRecording_.lock();
    const framework::AsyncMutex::Guard recorded = co_await std::move(waiting);
    QCoro::Task<> updating =
        repository_->updateRun(runId, AutoDreamStatus::interrupted, AutoDreamSyncStatus::skipped,
                               {.error = kEngineInterruptedText});
    co_await std::move(updating);
    QCoro::Task<AutoDreamMeta> meta = metaQueue_->update(
        {.activeRunId = runId,
         .lastPromptMessage = QStringLiteral("Dream 已中断，下次启动后会继续重试。"),
         .phaseCheckpoint = engineCheckpoint(
             runId, AutoDreamPhase::interrupted, framework::Clock::now(),
             QStringLiteral("Dream 已中断"), Json{{"error", kEngineInterruptedText}}),
         .status = AutoDreamStatus::interrupted});
    co_await std::move(meta);
    QCoro::Task<> emitted =
        emitEvent(kEngineInterruptedText, runId, AutoDreamStatus::interrupted, 1.0);
    co_await std::move(emitted);
}

QCoro::Task<> AutoDreamEngine::leaveFailed(QString runId, QString error) {
    QCoro::Task<> updating = repository_->updateRun(runId, AutoDreamStatus::failed,
                                                    AutoDreamSyncStatus::skipped, {.error = error});
    co_await std::move(updating);
    QCoro::Task<AutoDreamMeta> meta = metaQueue_->update(
        {.activeRunId = runId,
         .lastPromptMessage = QStringLiteral("Dream 失败，可在下次启动后继续重试。"),
         .phaseCheckpoint = engineCheckpoint(runId, AutoDreamPhase::failed, framework::Clock::now(),
                                             QStringLiteral("Dream 失败"), Json{{"error", error}}),
         .status = AutoDreamStatus::failed});
    co_await std::move(meta);
    QCoro::Task<> emitted = emitEvent(error, runId, AutoDreamStatus::failed, 1.0);
    co_await std::move(emitted);
}

QCoro::Task<> AutoDreamEngine::checkpoint(QString note, AutoDreamPhase phase, QString runId,
                                          Json details) {
    QCoro::Task<AutoDreamMeta> updating =
        metaQueue_->update({.activeRunId = runId,
                            .phaseCheckpoint = engineCheckpoint(
                                runId, phase, framework::Clock::now(), note, std::move(details))});
    co_await std::move(updating);
}

QCoro::Task<> AutoDreamEngine::emitEvent(QString message, QString runId, AutoDreamStatus status,
                                         double progress, Json payload) {
    const AutoDreamEvent event = AutoDreamEvent::create(
        std::move(runId), status, std::move(message), progress, std::move(payload));
    events_->emitEvent(event);
    QCoro::Task<> storing = repository_->insertEvent(event.toRecord());
    co_await std::move(storing);
}

QCoro::Task<> AutoDreamEngine::persistResult(AutoDreamResult result) {
    QCoro::Task<> account = directory_->writeAccountDream(result.accountDreamMarkdown);
    co_await std::move(account);
    QCoro::Task<> copy =
        directory_->writeDreamRunMarkdown(result.runId, result.accountDreamMarkdown);
    co_await std::move(copy);
    QCoro::Task<> manifest = directory_->writeDreamManifest(result.runId, result.manifest.toJson());
    co_await std::move(manifest);
    for (const auto& [dirName, markdown] : result.murnDreamMarkdown) {
        QCoro::Task<> murn = directory_->writeMurnDream(dirName, markdown);
        co_await std::move(murn);
        QCoro::Task<> murnCopy = directory_->writeDreamRunMarkdown(
            result.runId + QStringLiteral("__") + dirName, markdown);
        co_await std::move(murnCopy);
        const QDateTime now = framework::Clock::now();
        AutoDreamRunRecord record;
        record.id = result.runId + u':' + dirName;
        record.scope = QStringLiteral("murn");
        record.murnId = dirName;
        record.status = AutoDreamStatus::completed;
        record.syncStatus = AutoDreamSyncStatus::pending;
        record.scheduledFor = record.startedAt = record.createdAt = result.generatedAt;
        record.completedAt = now;
        record.updatedAt = now;
        record.lastSuccessInputAt = result.since;
        record.inputWatermark = result.inputWatermark;
        record.summary = QStringLiteral("Murn Dream completed for ") + dirName;
        record.resultJson =
            Json{{"parentRunId", result.runId},
                 {"dreamPath",
                  QDir(directory_->murnDreamDir(dirName)).filePath(QStringLiteral("DREAM.md"))}};
        QCoro::Task<> inserting = repository_->insertRun(record);
        co_await std::move(inserting);
    }
}

QCoro::Task<> AutoDreamEngine::interrupt() {
    if (!isRunning_) co_return;
    const std::shared_ptr<AutoDreamEngine> self = shared_from_this();
    interruptRequested_ = true;
    framework::Completer<bool> ended;
    runEndWaiters_.append(ended);
    std::optional<framework::AsyncMutex::Guard> recording;
    {
        QCoro::Task<framework::AsyncMutex::Guard> locking = interruptRecording_.lock();
        recording.emplace(co_await std::move(locking));
    }
    QCoro::Task<AutoDreamMeta> reading = metaQueue_->read();
    const AutoDreamMeta meta = co_await std::move(reading);
    if (meta.activeRunId) {
        QCoro::Task<> updating = repository_->updateRun(
            *meta.activeRunId, AutoDreamStatus::interrupted, AutoDreamSyncStatus::skipped);
        co_await std::move(updating);
        QCoro::Task<> emitted =
            emitEvent(kEngineInterruptedText, *meta.activeRunId, AutoDreamStatus::interrupted, 1.0);
        co_await std::move(emitted);
    }
    const QString activeRunId = meta.activeRunId.value_or(QString());
    QCoro::Task<AutoDreamMeta> marking =
        metaQueue_->update({.phaseCheckpoint = engineCheckpoint(
                                activeRunId, AutoDreamPhase::interrupted, framework::Clock::now(),
                                QStringLiteral("用户或后台请求中断")),
                            .status = AutoDreamStatus::interrupted});
    co_await std::move(marking);
    recording.reset();
    // The account is released only after the run stopped writing, or after the wait.
    if (!ended.isCompleted()) {
        QTimer::singleShot(teardownWait_, [ended]() mutable { ended.complete(false); });
        if (!co_await ended.future()) {
            qCWarning(lcQuintarel) << "AutoDreamEngine: run still going at teardown (non-fatal)";
        }
    }
}

}  // namespace quintarel
