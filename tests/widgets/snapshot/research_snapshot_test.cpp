#include "widgets/snapshot/research_snapshot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "devserver/endpoints/user_task_endpoints.h"
#include "framework/config/application.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "models/api/task_api.h"
#include "models/api/user_api.h"
#include "models/stores/user_store.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "widgets/snapshot/app_navigation_bar.h"
#include "widgets/snapshot/task_research_screen.h"
#include "widgets/snapshot/task_snapshot_card.h"

namespace {

using framework::Json;
using framework::UserTask;
using testing_support::runTask;
using widgets::TaskSnapshotCard;

UserTask task(qint64 status, qint64 type, qint64 deadline, qint64 finished = 0) {
    UserTask t;
    t.id = 1;
    t.text = "晨间量表";
    t.status = status;
    t.type = type;
    t.deadlineTime = deadline;
    t.finishTimer = finished;
    return t;
}

TEST(TaskSnapshotCardRulesTest, StatusTags) {
    const qint64 now = 1'700'000'000'000;
    struct Case {
        UserTask task;
        QString text;
    };
    for (const Case& c : {Case{task(2, 1, now - 1), "已过期"}, Case{task(2, 1, 0), "待完成"},
                          Case{task(1, 7, 0, 3), "已完成3次"}, Case{task(3, 1, 0), "已完成"},
                          Case{task(4, 1, 0), "已过期"}, Case{task(6, 1, 0), "待审核"},
                          Case{task(0, 1, now - 1), "待完成"}}) {
        EXPECT_EQ(TaskSnapshotCard::statusTag(c.task, now).text, c.text)
            << c.task.status << "/" << c.task.type.value_or(-1);
    }
    EXPECT_TRUE(TaskSnapshotCard::statusTag(task(3, 1, 0), now).check);
    EXPECT_TRUE(TaskSnapshotCard::timeText(task(1, 1, 0)).endsWith(" - 长期有效"));
    EXPECT_TRUE(TaskSnapshotCard::timeText(task(1, 1, now)).endsWith(" 有效"));
    EXPECT_TRUE(TaskSnapshotCard::timeText(task(1, 1, 0)).startsWith("/ - ")) << "no create time";
}

TEST(AppNavigationBarTest, BoxBlurSpreadsAnEdge) {
    QImage image(40, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    for (int y = 0; y < 10; ++y)
        for (int x = 20; x < 40; ++x) image.setPixel(x, y, qRgb(255, 255, 255));
    const QImage once = widgets::AppNavigationBar::boxBlur(image, 4);
    EXPECT_EQ(qRed(once.pixel(0, 5)), 0);
    EXPECT_EQ(qRed(once.pixel(39, 5)), 255);
    EXPECT_GT(qRed(once.pixel(19, 5)), 60);
    EXPECT_LT(qRed(once.pixel(19, 5)), 200);

    QList<int> taps;
    widgets::AppNavigationBar bar(0, [&](int i) { taps << i; },
                                  {{"home", "首页", "home"}, {"trending_up", "数据", "dataFlow"}});
    bar.tileButtons()[1]->click();
    EXPECT_EQ(taps, (QList<int>{1}));
    EXPECT_EQ(bar.tileButtons()[0]->toolTip(), "首页");
}

class ResearchSnapshotTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        framework::AppLocale::select(QStringLiteral("zh"), QStringLiteral("ZH"));
        userApi = std::make_shared<models::UserApi>(dioClient);
        services.tasks = {.userApi = userApi,
                          .userStore = std::make_shared<models::UserStore>(),
                          .taskApi = std::make_shared<models::TaskApi>(dioClient)};
        userId = server->database().demoAccountId();
    }
    void TearDown() override {
        // A screen's refresh outlives the screen until its answer comes.
        testing_support::waitUntil([this] { return dioClient->dio().requestsInFlight() == 0; });
        NetworkTest::TearDown();
    }
    // A task issued to the demo subject, then moved to `status`.
    qint64 issue(const QString& text, qint64 status, qint64 type = 1, qint64 deadline = 0) {
        const UserTask created = runTask(userApi->addUserTask(Json{{"userId", userId},
                                                                   {"text", text},
                                                                   {"type", type},
                                                                   {"groupId", 7},
                                                                   {"deadlineTime", deadline},
                                                                   {"contentType", 5}}));
        runTask(models::TaskApi(dioClient).changeUserTaskStatus(created.id, status));
        return created.id;
    }
    QStringList shownTasks(widgets::TaskResearchScreen* screen) {
        screen->list()->relayout();
        QStringList out;
        for (const UserTask& t : screen->tasks()) {
            auto* card = qobject_cast<TaskSnapshotCard*>(
                screen->list()->liveWidget(QStringLiteral("task:%1").arg(t.id)));
            out << (card ? card->task().text + ":" + card->statusLabel()->text() : "<none>");
        }
        return out;
    }

    std::shared_ptr<models::UserApi> userApi;
    widgets::ResearchSnapshot::Services services;
    qint64 userId = -1;
};

TEST_F(ResearchSnapshotTest, TheHomeTabListsTasksAndReleasesAndDeletesThem) {
    const qint64 expired = QDateTime::currentMSecsSinceEpoch() - 60'000;
    issue("每日打卡", 1, 7);
    issue("过期问卷", 2, 1, expired);
    const qint64 review = issue("待审问卷", 6);
    const qint64 doomed = issue("要删的任务", 1);

    widgets::ResearchSnapshot snapshot(services, userId, 7, "睡眠与情绪队列研究");
    snapshot.resize(900, 800);
    snapshot.show();
    auto* home = snapshot.taskSnapshotScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->tasks().size() == 4; }, 10000));
    const auto body = server->requestsTo("/user/queryUserTaskPageWithUndoneCnt").last().body;
    EXPECT_EQ(body["size"], 30);
    EXPECT_EQ(body["groupId"], 7);
    EXPECT_EQ(shownTasks(home), (QStringList{"要删的任务:待完成", "待审问卷:待审核",
                                             "过期问卷:已过期", "每日打卡:已完成0次"}));
    EXPECT_NE(home->list()->liveWidget("heading"), nullptr);

    testing_support::ToastRecorder toasts;
    auto* reviewCard = qobject_cast<TaskSnapshotCard*>(
        home->list()->liveWidget(QStringLiteral("task:%1").arg(review)));
    ASSERT_NE(reviewCard, nullptr);
    EXPECT_TRUE(reviewCard->reviewButton()->isVisibleTo(reviewCard));
    reviewCard->releaseConfirmed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.toasts.contains("下发成功"); }, 10000));
    QApplication::processEvents();
    EXPECT_EQ(shownTasks(home)[1], "待审问卷:待完成");
    auto* released = qobject_cast<TaskSnapshotCard*>(
        home->list()->liveWidget(QStringLiteral("task:%1").arg(review)));
    EXPECT_FALSE(released->reviewButton()->isVisibleTo(released));

    qobject_cast<TaskSnapshotCard*>(home->list()->liveWidget(QStringLiteral("task:%1").arg(doomed)))
        ->removeConfirmed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->tasks().size() == 3; }, 10000));
    EXPECT_TRUE(toasts.toasts.contains("删除成功"));
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    home->list()->relayout();
    QApplication::processEvents();
    EXPECT_TRUE(snapshot.grab().save(dir + QStringLiteral("/research_snapshot.png")));

    // The event reloads 200 ms later: the deleted task is back in status 0.
    const qsizetype queries = server->requestsTo("/user/queryUserTaskPageWithUndoneCnt").size();
    framework::Application::eventBus().emit(framework::EventType::needRefreshTask, QString());
    EXPECT_EQ(server->requestsTo("/user/queryUserTaskPageWithUndoneCnt").size(), queries);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->tasks().size() == 4; }, 10000));
}

// Releasing asks with a warning, deleting with an error confirmation, each naming the task.
TEST_F(ResearchSnapshotTest, ReleaseAsksWithAWarningAndDeleteWithAnError) {
    const qint64 review = issue("待审问卷", 6);
    widgets::ResearchSnapshot snapshot(services, userId, 7, "项目");
    snapshot.resize(900, 800);
    snapshot.show();
    auto* home = snapshot.taskSnapshotScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->tasks().size() == 1; }, 10000));
    home->list()->relayout();
    auto* card = qobject_cast<TaskSnapshotCard*>(
        home->list()->liveWidget(QStringLiteral("task:%1").arg(review)));
    ASSERT_NE(card, nullptr);
    struct Case {
        QAbstractButton* button;
        QString message;
        framework::ConfirmDialog::Type type;
    };
    for (const Case& c : {Case{card->reviewButton(), "确定下发 待审问卷？",
                               framework::ConfirmDialog::Type::Warning},
                          Case{card->deleteButton(), "确定删除 待审问卷？",
                               framework::ConfirmDialog::Type::Error}}) {
        c.button->click();
        framework::ConfirmDialog* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (dialog = snapshot.window()->findChild<framework::ConfirmDialog*>()); }));
        EXPECT_EQ(dialog->messageLabel()->text(), c.message);
        const framework::ConfirmDialog expected(nullptr, {.type = c.type});
        EXPECT_EQ(dialog->accentColor(), expected.accentColor()) << c.message.toStdString();
        dialog->cancelButton()->click();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !snapshot.window()->findChild<framework::ConfirmDialog*>(); }));
    }
}

TEST_F(ResearchSnapshotTest, TheDemoAccountsSeededTaskPageShowsEachStatus) {
    widgets::ResearchSnapshot snapshot(services, userId, devserver::kDemoTaskGroup,
                                       "睡眠与情绪队列研究");
    snapshot.resize(900, 800);
    snapshot.show();
    auto* home = snapshot.taskSnapshotScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->tasks().size() == 5; }, 10000));
    EXPECT_EQ(shownTasks(home),
              (QStringList{"呼吸放松训练:待审核", "随访说明:已过期", "抑郁自评量表 PHQ-9:✔ 已完成",
                           "广泛性焦虑量表 GAD-7:待完成", "每日睡眠打卡:已完成3次"}));
}

TEST_F(ResearchSnapshotTest, TabsSwitchAndTheDeviceTabFallsBack) {
    widgets::ResearchSnapshot snapshot(services, userId, 7, "项目");
    snapshot.resize(900, 800);
    snapshot.show();
    EXPECT_EQ(snapshot.currentPage(), snapshot.taskSnapshotScreen());
    // The home tab under a home icon, the data tab under a rising trend.
    const QColor secondary = framework::AppTheme::tokens().scheme.primary;
    const auto tiles = snapshot.navigationBar()->tileButtons();
    ASSERT_EQ(tiles.size(), 2);
    const QString icons[] = {QStringLiteral("home"), QStringLiteral("trending_up")};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tiles[i]->icon().pixmap(28, 28).toImage().convertToFormat(QImage::Format_ARGB32),
                  framework::kitIcon(icons[i], secondary, 28)
                      .pixmap(28, 28)
                      .toImage()
                      .convertToFormat(QImage::Format_ARGB32))
            << icons[i].toStdString();
        EXPECT_TRUE(framework::isKitIconName(icons[i])) << icons[i].toStdString();
    }
    snapshot.navigationBar()->tileButtons()[1]->click();
    EXPECT_EQ(snapshot.selectedIndex(), 1);
    QStringList texts;
    for (auto* l : snapshot.currentPage()->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("暂无数据"));
    snapshot.selectTab(2);
    EXPECT_TRUE(snapshot.currentPage()->findChildren<QWidget*>().isEmpty()) << "an empty body";
    snapshot.selectTab(0);
    QTest::qWait(50);
    EXPECT_FALSE(snapshot.navigationBar()->blurredBackdrop().isNull());
}

}  // namespace
