#include "client/features/subject/task_status_calendar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "devserver/http_types.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/timeline_month_view.h"
#include "models/api/user_api.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"

namespace {

using framework::UserTaskStatus;
using testing_support::runTask;
using testing_support::waitUntil;

UserTaskStatus task(qint64 status, qint64 deadline, qint64 finished) {
    UserTaskStatus t;
    t.status = status;
    t.deadlineTime = deadline;
    t.latelyFinishTime = finished;
    return t;
}

TEST(TaskStatusColorTest, FollowsStatusDeadlineAndFinishTime) {
    const QColor green(0xFF4CAF50), orange(0xFFFFAB40), grey(0xFF9E9E9E);
    const QColor red = framework::unDoneColor();
    const struct {
        UserTaskStatus task;
        QColor color;
        const char* what;
    } cases[] = {
        {task(3, 1000, 2000), orange, "completed after the deadline"},
        {task(3, 2000, 2000), green, "completed on the deadline"},
        {task(3, 0, 2000), green, "completed without a deadline"},
        {task(3, -1, 2000), green, "completed, deadline unset"},
        {task(2, 0, 0), grey, "in progress"},
        {task(2, 5000, 2000), grey, "in progress, before the deadline"},
        {task(2, 1000, 2000), red, "in progress, finished after a set deadline"},
        {task(0, 0, 0), red, "abandoned"},
        {task(1, 0, 0), red, "not started"},
        {task(4, 0, 0), red, "expired"},
        {task(5, 0, 0), red, "saved"},
        {task(6, 0, 0), red, "in review"},
        {task(9, 0, 0), red, "unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(client::taskStatusColor(c.task), c.color) << c.what;
}

TEST(TaskStatusDataSourceTest, SubjectsShowTheValidityAndAbsentTasksReadNone) {
    const QDateTime created(QDate(2026, 3, 4), QTime(8, 5));
    UserTaskStatus open = task(1, 0, 0);
    open.text = QStringLiteral("晨间量表");
    open.createTime = created.toMSecsSinceEpoch();
    UserTaskStatus bounded = open;
    bounded.deadlineTime = created.addDays(2).toMSecsSinceEpoch();
    client::TaskStatusDataSource source;
    source.setTasks({open, bounded});
    EXPECT_EQ(source.subject(0), QStringLiteral("晨间量表\n有效时间: 03/04 08:05 - 长期有效"));
    EXPECT_EQ(source.subject(1),
              QStringLiteral("晨间量表\n有效时间: 03/04 08:05 - 03/06 08:05 有效"));
    EXPECT_EQ(source.subject(2), QStringLiteral("无"));
    const auto appointments = source.appointments();
    ASSERT_EQ(appointments.size(), 2);
    EXPECT_EQ(appointments[1].start, created);
    EXPECT_EQ(appointments[1].end, created);
    EXPECT_TRUE(appointments[1].allDay);
    EXPECT_EQ(appointments[1].color, framework::unDoneColor());
    EXPECT_EQ(client::TaskStatusCalendarWidget::finishedText(open),
              QStringLiteral("完成时间: 未完成"));
    open.latelyFinishTime = created.addDays(1).toMSecsSinceEpoch();
    EXPECT_EQ(client::TaskStatusCalendarWidget::finishedText(open),
              QStringLiteral("完成时间: 2026/03/05 08:05"));
}

class TaskStatusCalendarTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        userApi = std::make_shared<models::UserApi>(dio);
        framework::getIt().registerSingleton<models::UserApi>(userApi);
        demo = server->database().demoAccountId();
    }
    void TearDown() override {
        waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        framework::getIt().unregister<models::UserApi>();
        AuthStoreTest::TearDown();
    }
    qsizetype monthRequests() const {
        return server->requestsTo(QStringLiteral("/user/queryTaskStatusList")).size();
    }

    std::shared_ptr<models::UserApi> userApi;
    qint64 demo = -1;
};

TEST_F(TaskStatusCalendarTest, LoadsTheShownMonthAndShowsATappedTask) {
    runTask(userApi->addUserTask(framework::Json{
        {"userId", demo}, {"text", "复查血压"}, {"deadlineTime", -1}, {"groupId", 7}}));
    client::TaskStatusCalendarWidget widget(demo, 7, userApi);
    widget.resize(900, 500);
    widget.show();
    ASSERT_TRUE(waitUntil([&] { return widget.dataSource().tasks().size() == 1; }));
    const framework::Json body =
        server->requestsTo(QStringLiteral("/user/queryTaskStatusList")).last().body;
    const QDate month(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    EXPECT_EQ(body["startTime"], month.startOfDay().toMSecsSinceEpoch());
    EXPECT_EQ(body["endTime"], month.addMonths(1).startOfDay().toMSecsSinceEpoch() - 1);
    EXPECT_EQ(body["userId"], demo);
    EXPECT_EQ(body["groupId"], 7);

    const QRect box = widget.calendar()->boxRect(0);
    ASSERT_FALSE(box.isEmpty());
    QTest::mouseClick(widget.calendar()->canvas(), Qt::LeftButton, {}, box.center());
    ASSERT_TRUE(widget.selectedTask());
    EXPECT_TRUE(widget.detailCard()->isVisible());
    EXPECT_EQ(widget.detailName()->toolTip(), QStringLiteral("复查血压"));
    EXPECT_TRUE(widget.detailValidity()->toolTip().endsWith(QStringLiteral("长期有效")));
    EXPECT_EQ(widget.detailFinished()->toolTip(), QStringLiteral("完成时间: 未完成"));
    // The texts take the card's width once it shows, not the hidden labels' width.
    EXPECT_EQ(widget.detailValidity()->shownText(), widget.detailValidity()->toolTip());
    QTest::mouseClick(widget.calendar()->canvas(), Qt::LeftButton, {},
                      QPoint(box.center().x(), widget.calendar()->canvas()->height() - 5));
    EXPECT_FALSE(widget.selectedTask());
    EXPECT_FALSE(widget.detailCard()->isVisible());
}

TEST_F(TaskStatusCalendarTest, ALateReplyOfAMonthLeftBehindIsDropped) {
    runTask(userApi->addUserTask(framework::Json{
        {"userId", demo}, {"text", "复查血压"}, {"deadlineTime", -1}, {"groupId", 7}}));
    server->injectFault(
        QStringLiteral("/user/queryTaskStatusList"),
        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[{"id":99,"text":"迟到",)"
                            R"("createTime":1,"status":3,"latelyFinishTime":0,"img":"",)"
                            R"("description":"","deadlineTime":-1,"type":0}]})"),
         .delayMs = 400});
    client::TaskStatusCalendarWidget widget(demo, 7, userApi);
    widget.resize(900, 500);
    widget.show();
    ASSERT_TRUE(waitUntil([&] { return monthRequests() == 1; }));
    widget.calendar()->previous();
    ASSERT_TRUE(waitUntil([&] { return widget.dataSource().tasks().size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return dio->dio().requestsInFlight() == 0; }));
    QTest::qWait(50);
    ASSERT_EQ(widget.dataSource().tasks().size(), 1);
    EXPECT_EQ(widget.dataSource().tasks()[0].text, QStringLiteral("复查血压"));
}

}  // namespace
