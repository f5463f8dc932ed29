#include "quintarel/services/dream/auto_dream_scheduler.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <algorithm>
#include <array>
#include <chrono>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/schedule_clock.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/services/dream/auto_dream_engine.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"

namespace quintarel {

namespace {

// The waits before a failed run id is resumed again, by how often it failed after a resume.
constexpr std::array<int, 4> kSchedulerRetryMinutes = {1, 5, 15, 60};

QList<QDateTime> schedulerTodayWindows(const QDateTime& now, const QStringList& times) {
    QList<QDateTime> windows;
    for (const QString& time : times)
        windows.append(AutoDreamScheduler::windowForDay(now.date(), time));
    std::sort(windows.begin(), windows.end());
    return windows;
}

}  // namespace

AutoDreamScheduler::AutoDreamScheduler(std::shared_ptr<AutoDreamEngine> engine,
                                       std::shared_ptr<AutoDreamMetaQueue> metaQueue,
                                       std::shared_ptr<framework::ScheduleClock> clock,
                                       QObject* parent)
    : QObject(parent),
      engine_(std::move(engine)),
      metaQueue_(std::move(metaQueue)),
      clock_(std::move(clock)) {}

AutoDreamScheduler::~AutoDreamScheduler() = default;

QDateTime AutoDreamScheduler::windowForDay(const QDate& day, const QString& time) {
    const QStringList parts = time.split(u':');
    bool ok = false;
    int hour = parts.value(0).toInt(&ok);
    if (!ok) hour = 6;
    int minute = parts.value(1).toInt(&ok);
    if (!ok) minute = 0;
    // Carried over by the calendar, day by day, never by adding hours.
    const int totalMinutes = hour * 60 + minute;
    const int days = totalMinutes / (24 * 60);
    const int rest = totalMinutes % (24 * 60);
    return QDateTime(day.addDays(days), QTime(rest / 60, rest % 60));
}

std::optional<QDateTime> AutoDreamScheduler::latestDueWindow(const QDateTime& now,
                                                             const QStringList& times) {
    std::optional<QDateTime> latest;
    for (const QDateTime& window : schedulerTodayWindows(now, times)) {
        if (window <= now) latest = window;
    }
    return latest;
}

QDateTime AutoDreamScheduler::nextWindow(const QDateTime& now, const QStringList& times) {
    for (const QDateTime& window : schedulerTodayWindows(now, times)) {
        if (window > now) return window;
    }
    return windowForDay(now.date().addDays(1), times.value(0, QStringLiteral("06:00")));
}

QCoro::Task<> AutoDreamScheduler::start() {
    if (started_) co_return;
    const std::shared_ptr<AutoDreamScheduler> self = shared_from_this();
    started_ = true;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        lifecycle_ = connect(app, &QGuiApplication::applicationStateChanged, this,
                             &AutoDreamScheduler::onApplicationStateChanged);
    }
    // A stop meanwhile (the account signed out) ends the start: no dream runs for it after.
    const quint64 life = ++starts_;
    const auto stopped = [this, life] { return !started_ || starts_ != life; };
    QCoro::Task<> init = metaQueue_->initDreamRoot();
    co_await std::move(init);
    if (stopped()) co_return;
    QCoro::Task<> check = checkAndRunDue();
    co_await std::move(check);
    if (stopped()) co_return;
    QCoro::Task<> next = scheduleNext();
    co_await std::move(next);
    if (stopped()) co_return;
    qCInfo(lcQuintarel) << "AutoDreamScheduler started";
}

void AutoDreamScheduler::stop() {
    cancelTimer();
    started_ = false;
    disconnect(lifecycle_);
    qCInfo(lcQuintarel) << "AutoDreamScheduler stopped";
}

void AutoDreamScheduler::cancelTimer() {
    timer_.reset();
    wallCheck_.reset();
    armedFor_.reset();
}

void AutoDreamScheduler::onApplicationStateChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) return;
    framework::fireAndForget(checkAndRunDue(), QStringLiteral("AutoDreamScheduler resume check"));
}

bool AutoDreamScheduler::resumeHeldBack(const QString& runId) const {
    const auto it = failedRuns_.constFind(runId);
    if (it == failedRuns_.constEnd() || it->failures < 2) return false;
    const int minutes = kSchedulerRetryMinutes[std::min<std::size_t>(
        std::size_t(it->failures - 2), kSchedulerRetryMinutes.size() - 1)];
    return clock_->now() < it->lastFailedAt.addSecs(qint64(minutes) * 60);
}

QCoro::Task<> AutoDreamScheduler::checkAndRunDue() {
    if (engine_->isRunning()) co_return;
    const std::shared_ptr<AutoDreamScheduler> self = shared_from_this();
    QCoro::Task<AutoDreamMeta> reading = metaQueue_->read();
    const AutoDreamMeta meta = co_await std::move(reading);
    if (!meta.settings.enabled) co_return;
    const bool unfinished = meta.activeRunId && meta.status != AutoDreamStatus::completed &&
                            meta.status != AutoDreamStatus::idle;
    if (unfinished && !resumeHeldBack(*meta.activeRunId)) {
        QCoro::Task<> resume = launchDream(true, meta.lastScheduledFor);
        co_await std::move(resume);
        co_return;
    }
    const QDateTime now = clock_->now();
    const std::optional<QDateTime> due = latestDueWindow(now, meta.settings.triggerTimes);
    if (!due) co_return;
    if (!meta.lastCompletedAt || *meta.lastCompletedAt < *due) {
        QCoro::Task<> launch = launchDream(false, due);
        co_await std::move(launch);
    }
}

QCoro::Task<> AutoDreamScheduler::generateNow() {
    QCoro::Task<> launch = launchDream(true, std::nullopt);
    co_await std::move(launch);
}

QCoro::Task<> AutoDreamScheduler::launchDream(bool force, std::optional<QDateTime> scheduledFor) {
    if (engine_->isRunning()) co_return;
    const std::shared_ptr<AutoDreamScheduler> self = shared_from_this();
    QCoro::Task<std::optional<AutoDreamResult>> running = engine_->run(force, scheduledFor);
    const std::optional<AutoDreamResult> result = co_await std::move(running);
    if (result) {
        failedRuns_.remove(result->runId);
        co_return;
    }
    QCoro::Task<AutoDreamMeta> reading = metaQueue_->read();
    const AutoDreamMeta after = co_await std::move(reading);
    if (after.status == AutoDreamStatus::failed && after.activeRunId) {
        FailedRun& failed = failedRuns_[*after.activeRunId];
        ++failed.failures;
        failed.lastFailedAt = clock_->now();
    }
}

QCoro::Task<> AutoDreamScheduler::scheduleNext() {
    cancelTimer();
    if (!started_) co_return;
    const std::shared_ptr<AutoDreamScheduler> self = shared_from_this();
    QCoro::Task<AutoDreamMeta> reading = metaQueue_->read();
    const AutoDreamMeta meta = co_await std::move(reading);
    // A check or settings change may have armed a timer while the meta was read.
    cancelTimer();
    if (!started_ || !meta.settings.enabled) co_return;
    const QDateTime next = nextWindow(clock_->now(), meta.settings.triggerTimes);
    const qint64 delayMs = std::max<qint64>(0, clock_->now().msecsTo(next));
    qCDebug(lcQuintarel).noquote()
        << QStringLiteral("AutoDreamScheduler: next window in %1 minutes").arg(delayMs / 60'000);
    armedFor_ = next;
    const std::weak_ptr<AutoDreamScheduler> weak = weak_from_this();
    const auto fire = [weak] {
        if (const std::shared_ptr<AutoDreamScheduler> scheduler = weak.lock()) {
            scheduler->cancelTimer();
            framework::fireAndForget(scheduler->onTimer(),
                                     QStringLiteral("AutoDreamScheduler timer"));
        }
    };
    timer_ = clock_->singleShot(std::chrono::milliseconds(delayMs), fire);
    wallCheck_ = clock_->periodic(std::chrono::minutes(1), [weak, fire] {
        const std::shared_ptr<AutoDreamScheduler> scheduler = weak.lock();
        if (scheduler && scheduler->armedFor_ && scheduler->clock_->now() >= *scheduler->armedFor_)
            fire();
    });
}

QCoro::Task<> AutoDreamScheduler::onTimer() {
    const std::shared_ptr<AutoDreamScheduler> self = shared_from_this();
    QCoro::Task<> check = checkAndRunDue();
    co_await std::move(check);
    QCoro::Task<> next = scheduleNext();
    co_await std::move(next);
}

QCoro::Task<> AutoDreamScheduler::setEnabled(bool enabled) {
    const std::shared_ptr<AutoDreamScheduler> self = shared_from_this();
    QCoro::Task<AutoDreamMeta> writing = metaQueue_->update([enabled](const AutoDreamMeta& meta) {
        return meta.copyWith({.settings = meta.settings.copyWith(enabled)});
    });
    co_await std::move(writing);
    if (enabled && started_) {
        QCoro::Task<> check = checkAndRunDue();
        co_await std::move(check);
        QCoro::Task<> next = scheduleNext();
        co_await std::move(next);
    }
}

QCoro::Task<> AutoDreamScheduler::setTriggerTimes(QStringList times) {
    const std::shared_ptr<AutoDreamScheduler> self = shared_from_this();
    QStringList cleaned;
    for (const QString& time : times) {
        if (AutoDreamSettings::isTriggerTime(time) && !cleaned.contains(time)) cleaned.append(time);
    }
    std::sort(cleaned.begin(), cleaned.end());
    if (cleaned.isEmpty()) cleaned = AutoDreamSettings().triggerTimes;
    QCoro::Task<AutoDreamMeta> writing = metaQueue_->update([cleaned](const AutoDreamMeta& meta) {
        return meta.copyWith({.settings = meta.settings.copyWith(std::nullopt, cleaned)});
    });
    co_await std::move(writing);
    if (started_) {
        QCoro::Task<> next = scheduleNext();
        co_await std::move(next);
    }
}

}  // namespace quintarel
