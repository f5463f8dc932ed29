#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

namespace framework {
class ScheduleClock;
class ScheduleTimer;
}  // namespace framework

namespace quintarel {

class AutoDreamEngine;
class AutoDreamMetaQueue;

// Decides when a dream runs: at its start, at every return of the application to the
// foreground and at the next trigger time, resuming an unfinished run first. A run id that
// failed again waits 1, 5, 15 and then 60 minutes before its next resume; trigger windows and
// the user's own request are not held back. The armed timer is re-checked against the clock
// once a minute, so a resume from suspend past a window still fires. Settings changes go
// through the meta queue. UI thread; owned through a shared pointer.
class AutoDreamScheduler : public QObject, public std::enable_shared_from_this<AutoDreamScheduler> {
    Q_OBJECT
public:
    AutoDreamScheduler(std::shared_ptr<AutoDreamEngine> engine,
                       std::shared_ptr<AutoDreamMetaQueue> metaQueue,
                       std::shared_ptr<framework::ScheduleClock> clock, QObject* parent = nullptr);
    ~AutoDreamScheduler() override;

    // Once per login: creates the dream folders, checks, and arms the timer. A stop before it
    // has ended ends it too: it runs and arms nothing more.
    QCoro::Task<> start();
    void stop();
    bool isStarted() const { return started_; }
    // Completes after a run it started has ended.
    QCoro::Task<> checkAndRunDue();
    // A run now, even while dreaming is disabled.
    QCoro::Task<> generateNow();
    QCoro::Task<> setEnabled(bool enabled);
    // Keeps the "HH:mm"-shaped entries once each, sorted; the defaults when none is left.
    QCoro::Task<> setTriggerTimes(QStringList times);
    // Foreground returns start a check, not awaited.
    void onApplicationStateChanged(Qt::ApplicationState state);

    // The latest of today's windows that is not after `now`.
    static std::optional<QDateTime> latestDueWindow(const QDateTime& now, const QStringList& times);
    // The first of today's windows after `now`, else the first time's window tomorrow.
    static QDateTime nextWindow(const QDateTime& now, const QStringList& times);
    // The trigger time on that day; hours and minutes past their range carry over.
    static QDateTime windowForDay(const QDate& day, const QString& time);

    // The time the armed timer waits for, if one is armed.
    std::optional<QDateTime> armedFor() const { return armedFor_; }

private:
    QCoro::Task<> launchDream(bool force, std::optional<QDateTime> scheduledFor);
    QCoro::Task<> scheduleNext();
    QCoro::Task<> onTimer();
    void cancelTimer();
    // True while a failed run's next resume is held back.
    bool resumeHeldBack(const QString& runId) const;

    struct FailedRun {
        int failures = 0;
        QDateTime lastFailedAt;
    };

    std::shared_ptr<AutoDreamEngine> engine_;
    std::shared_ptr<AutoDreamMetaQueue> metaQueue_;
    std::shared_ptr<framework::ScheduleClock> clock_;
    bool started_ = false;
    // Counts starts, so a start that a stop and a new start overtook ends too.
    quint64 starts_ = 0;
    std::unique_ptr<framework::ScheduleTimer> timer_;
    std::unique_ptr<framework::ScheduleTimer> wallCheck_;
    std::optional<QDateTime> armedFor_;
    QHash<QString, FailedRun> failedRuns_;
    QMetaObject::Connection lifecycle_;
};

}  // namespace quintarel
