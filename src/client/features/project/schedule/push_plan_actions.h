#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

#include "client/data/models/task_schedule_log.h"
#include "research/models/task_schedule.h"

class QWidget;

namespace client {

class ResearchApi;

// The actions of the push-plan cards of one page: start and restart after a confirmation, and
// one test run at a time whose log opens in a dialog. The test state is shared by all cards of
// the page; a failed test run leaves it. UI thread; lives as long as its page.
class PushPlanActions : public QObject {
    Q_OBJECT
public:
    // `subjectVariant`: the subject plans page's busy text.
    PushPlanActions(std::shared_ptr<ResearchApi> api, bool subjectVariant, QWidget* page);

    bool testRunning() const { return _testRunning; }
    qint64 planUnderTest() const { return _planUnderTest; }

    void start(const research::TaskSchedule& plan, const QString& taskName);
    void restart(const research::TaskSchedule& plan);
    void testRun(qint64 planId);
    // The question before a plan goes back to "未启动".
    static QString restartQuestion();
    // The log dialog's content: the entries with their day separators, or "暂无日志".
    static QWidget* logView(const QList<TaskScheduleLog>& logs);

Q_SIGNALS:
    // A start or restart succeeded: the page reloads its plans.
    void reloadNeeded();
    void testStateChanged();

private:
    void changeStatus(qint64 planId, qint64 status, QString success, QString failure);

    std::shared_ptr<ResearchApi> _api;
    bool _subjectVariant;
    QPointer<QWidget> _page;
    bool _testRunning = false;
    qint64 _planUnderTest = -1;
};

}  // namespace client
