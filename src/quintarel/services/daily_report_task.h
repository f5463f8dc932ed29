#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>

#include "models/murn/murn_activity.h"

namespace framework {
class ScheduleClock;
class ScheduleTimer;
}  // namespace framework

namespace quintarel {

class MurnDirectoryService;
class MurnRepository;
class MurnStore;

// Writes each Murn's report of the previous calendar day to that day's "summary.md" and
// deposits it as a dailyReport activity of that day: every day at 00:05 local time, and at
// start for yesterday when its report is missing. Built by fixed rules from the activity rows.
// One Murn's failure is logged and never stops the others or the schedule. UI thread.
class DailyReportTask : public std::enable_shared_from_this<DailyReportTask> {
public:
    DailyReportTask(std::shared_ptr<MurnDirectoryService> directory,
                    std::shared_ptr<MurnRepository> repository, std::shared_ptr<MurnStore> store,
                    std::shared_ptr<framework::ScheduleClock> clock);
    ~DailyReportTask();

    void start();
    // Cancels the pending run; a generation under way runs to its end.
    void stop();
    bool isRunning() const { return _running; }

    std::chrono::milliseconds delayUntilNextReport() const;
    QCoro::Task<> generateReportsForAllMurns(QDateTime runTime);
    // The day reported by a run at `runTime`: the previous calendar date, same clock time.
    static QDateTime reportedDay(const QDateTime& runTime);
    // Activities oldest first.
    static QString buildReportContent(const QList<models::MurnActivity>& activities,
                                      const QDateTime& day);
    static QString firstLine(const QString& content);

private:
    void _scheduleNext();
    QCoro::Task<> _runScheduled();
    QCoro::Task<> _generateReportForMurn(qint64 murnId, QString dirName, QDateTime runTime);
    QCoro::Task<> _catchUpMissedReports();

    std::shared_ptr<MurnDirectoryService> _directory;
    std::shared_ptr<MurnRepository> _repository;
    std::shared_ptr<MurnStore> _store;
    std::shared_ptr<framework::ScheduleClock> _clock;
    std::unique_ptr<framework::ScheduleTimer> _timer;
    bool _running = false;
};

}  // namespace quintarel
