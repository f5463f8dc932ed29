#include "quintarel/services/daily_report_task.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <exception>
#include <functional>

#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/schedule_clock.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_store.h"

namespace quintarel {

namespace {

constexpr int kItemsPerGroup = 3;
constexpr qsizetype kFirstLineChars = 60;
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

QString reportLabel(models::MurnActivityType type) {
    using T = models::MurnActivityType;
    switch (type) {
        case T::homeConversation:
            return QStringLiteral("首页对话");
        case T::clientConversation:
            return QStringLiteral("客户对话");
        case T::velmicTaskCompleted:
            return QStringLiteral("智能体任务");
        case T::dailyReport:
            return QStringLiteral("每日报告");
        case T::roundsReminder:
            return QStringLiteral("查房提醒");
        case T::userAnnotation:
            return QStringLiteral("用户批注");
        case T::knowledgeCard:
            return QStringLiteral("知识卡片");
    }
    return {};
}

QString dayText(const QDateTime& day) { return day.toString(Qt::ISODate); }

}  // namespace

DailyReportTask::DailyReportTask(std::shared_ptr<MurnDirectoryService> directory,
                                 std::shared_ptr<MurnRepository> repository,
                                 std::shared_ptr<MurnStore> store,
                                 std::shared_ptr<framework::ScheduleClock> clock)
    : _directory(std::move(directory)),
      _repository(std::move(repository)),
      _store(std::move(store)),
      _clock(std::move(clock)) {}

DailyReportTask::~DailyReportTask() = default;

void DailyReportTask::start() {
    if (_running) return;
    _running = true;
    framework::fireAndForget(_catchUpMissedReports(), QStringLiteral("DailyReportTask catch-up"));
    _scheduleNext();
    qCInfo(lcQuintarel).noquote() << "DailyReportTask started";
}

void DailyReportTask::stop() {
    _timer.reset();
    _running = false;
    qCInfo(lcQuintarel).noquote() << "DailyReportTask stopped";
}

std::chrono::milliseconds DailyReportTask::delayUntilNextReport() const {
    const QDateTime now = _clock->now();
    QDateTime next(now.date(), QTime(0, 5));
    if (!(next > now)) next = next.addMSecs(kDayMs);
    return std::chrono::milliseconds(now.msecsTo(next));
}

QDateTime DailyReportTask::reportedDay(const QDateTime& runTime) {
    return QDateTime(runTime.date().addDays(-1), runTime.time());
}

void DailyReportTask::_scheduleNext() {
    if (!_running) return;
    const std::chrono::milliseconds delay = delayUntilNextReport();
    qCDebug(lcQuintarel).noquote()
        << QStringLiteral("DailyReportTask: next report in %1 minutes").arg(delay.count() / 60000);
    std::weak_ptr<DailyReportTask> weak = weak_from_this();
    _timer = _clock->singleShot(delay, [weak] {
        if (auto self = weak.lock())
            framework::fireAndForget(self->_runScheduled(), QStringLiteral("DailyReportTask run"));
    });
}

QCoro::Task<> DailyReportTask::_runScheduled() {
    const auto self = shared_from_this();
    QCoro::Task<> run = generateReportsForAllMurns(_clock->now());
    co_await std::move(run);
    _scheduleNext();
}

QCoro::Task<> DailyReportTask::generateReportsForAllMurns(QDateTime runTime) {
    const auto self = shared_from_this();
    const QList<models::MurnProfile> murns = _store->murns();
    qCInfo(lcQuintarel).noquote()
        << QStringLiteral("DailyReportTask: generating reports for %1 murns").arg(murns.size());
    for (const auto& profile : murns) {
        try {
            QCoro::Task<> one = _generateReportForMurn(profile.id, profile.dir, runTime);
            co_await std::move(one);
        } catch (...) {
            qCCritical(lcQuintarel).noquote()
                << QStringLiteral("DailyReportTask: failed for %1: %2")
                       .arg(profile.id)
                       .arg(framework::errorText(std::current_exception()));
        }
    }
}

QCoro::Task<> DailyReportTask::_generateReportForMurn(qint64 murnId, QString dirName,
                                                      QDateTime runTime) {
    const QDateTime day = reportedDay(runTime);
    QCoro::Task<QList<models::MurnActivity>> query =
        _repository->getActivitiesForDate(murnId, day.date());
    const QList<models::MurnActivity> activities = co_await std::move(query);
    if (activities.isEmpty()) {
        qCDebug(lcQuintarel).noquote()
            << QStringLiteral("DailyReportTask: no activities for %1 on %2")
                   .arg(murnId)
                   .arg(dayText(day));
        co_return;
    }
    qCInfo(lcQuintarel).noquote() << QStringLiteral(
                                         "DailyReportTask: %1 activities for Murn %2 on %3")
                                         .arg(activities.size())
                                         .arg(murnId)
                                         .arg(dayText(day));
    const QString text = buildReportContent(activities, day);
    QCoro::Task<> write = _directory->writeDailyReport(dirName, day.date(), text);
    co_await std::move(write);
    const models::MurnActivity report(models::MurnActivityType::dailyReport, text, true,
                                      {.targetMurnId = QString::number(murnId), .timestamp = day});
    QCoro::Task<> deposit = _store->depositActivity(report);
    co_await std::move(deposit);
    qCInfo(lcQuintarel).noquote()
        << QStringLiteral("DailyReportTask: report generated for Murn %1").arg(murnId);
}

QString DailyReportTask::firstLine(const QString& content) {
    QString line = content;
    for (const QString& piece : content.split(u'\n')) {
        if (!piece.trimmed().isEmpty()) {
            line = piece.trimmed();
            break;
        }
    }
    if (line.size() > kFirstLineChars) line = line.left(kFirstLineChars) + QStringLiteral("…");
    return line;
}

QString DailyReportTask::buildReportContent(const QList<models::MurnActivity>& activities,
                                            const QDateTime& day) {
    QString text = QStringLiteral("# %1 工作日报\n\n**活动总数**: %2 条\n\n")
                       .arg(day.date().toString(QStringLiteral("yyyy-MM-dd")))
                       .arg(activities.size());
    QList<models::MurnActivityType> order;
    QHash<int, QList<const models::MurnActivity*>> groups;
    for (const auto& activity : activities) {
        if (!groups.contains(int(activity.type))) order.append(activity.type);
        groups[int(activity.type)].append(&activity);
    }
    for (const auto type : order) {
        const auto& group = groups[int(type)];
        text += QStringLiteral("## %1（%2 条）\n\n").arg(reportLabel(type)).arg(group.size());
        for (qsizetype i = 0; i < group.size() && i < kItemsPerGroup; ++i) {
            text += QStringLiteral("- ") + group[i]->timestamp.toString(QStringLiteral("HH:mm")) +
                    u' ' + firstLine(group[i]->content) + u'\n';
        }
        if (group.size() > kItemsPerGroup)
            text += QStringLiteral("- …（共 %1 条）\n").arg(group.size());
        text += u'\n';
    }
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    text.truncate(end);
    return text;
}

QCoro::Task<> DailyReportTask::_catchUpMissedReports() {
    const auto self = shared_from_this();
    const QDateTime now = _clock->now();
    const QDateTime yesterday = reportedDay(now);
    const QList<models::MurnProfile> murns = _store->murns();
    for (const auto& profile : murns) {
        try {
            const QString path = _directory->murnDailySummaryPath(profile.dir, yesterday.date());
            std::function<bool()> exists = [path] { return QFileInfo::exists(path); };
            QCoro::Task<bool> test = onMurnWorker(std::move(exists));
            if (co_await std::move(test)) continue;
            qCInfo(lcQuintarel).noquote()
                << QStringLiteral("DailyReportTask: catch-up report for Murn %1 on %2")
                       .arg(profile.id)
                       .arg(dayText(yesterday));
            QCoro::Task<> one = _generateReportForMurn(profile.id, profile.dir, now);
            co_await std::move(one);
        } catch (...) {
            qCCritical(lcQuintarel).noquote()
                << QStringLiteral("DailyReportTask: catch-up failed for %1: %2")
                       .arg(profile.id)
                       .arg(framework::errorText(std::current_exception()));
        }
    }
}

}  // namespace quintarel
