#include "agent/studio/bench_screen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "models/api/agent_api.h"
#include "models/api/item_config_api.h"
#include "models/api/resource_api.h"
#include "models/api/task_api.h"
#include "models/api/template_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class BenchScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        services = {std::make_shared<models::AgentApi>(dioClient),
                    std::make_shared<models::TemplateApi>(dioClient),
                    std::make_shared<models::ResourceApi>(dioClient),
                    std::make_shared<models::TaskApi>(dioClient),
                    std::make_shared<models::ItemConfigApi>(dioClient),
                    1};
        for (const models::StudioAgent& a :
             runTask(services.agentApi->queryStudioAgentsByProject(-1, 1))) {
            if (a.type == 4) scheduled = a;
            if (a.type == 5) other = a;
        }
        ASSERT_GT(scheduled.id, 0);
        ASSERT_GT(other.id, 0);
    }
    // The bench as the demo account sees it: it may control only its own agents.
    std::unique_ptr<agent::BenchScreen> open(const models::StudioAgent& a) {
        const qint64 self = server->database().demoAccountId();
        auto screen = std::make_unique<agent::BenchScreen>(
            a.id, services,
            agent::BenchViewer{[self](qint64 owner) { return owner == self; }, false});
        screen->resize(1280, 800);
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return screen->studioAgent().has_value(); }));
        return screen;
    }
    template <typename T>
    static QList<T*> visible(const agent::BenchScreen& screen, const char* name) {
        QList<T*> out;
        for (T* w : screen.findChildren<T*>(QString::fromLatin1(name))) {
            if (w->isVisibleTo(&screen)) out.append(w);
        }
        return out;
    }

    agent::BenchScreen::Services services;
    models::StudioAgent scheduled;
    models::StudioAgent other;
    testing_support::ToastRecorder toasts;
};

TEST_F(BenchScreenTest, TheOwnersScheduledAgentPreselectsTriggersAndARefusalPutsTheTimerBack) {
    auto screen = open(scheduled);
    ASSERT_TRUE(
        waitUntil([&] { return screen->triggers().size() == 3 && !screen->timers().isEmpty(); }));
    QStringList selected;
    for (const auto& t : screen->triggers()) {
        if (t.selected) selected.append(t.key);
    }
    EXPECT_EQ(selected, (QStringList{"a", "b"}));
    EXPECT_EQ(screen->timerId(), 1);
    EXPECT_EQ(screen->intervalTime(), 3600000);
    ASSERT_TRUE(waitUntil([&] { return !visible<QComboBox>(*screen, "benchTimer").isEmpty(); }));
    EXPECT_FALSE(visible<QPushButton>(*screen, "benchAddResource").isEmpty());

    const bool subscribed = screen->studioAgent()->subscribe;
    visible<QPushButton>(*screen, "benchSubscribe").front()->click();
    ASSERT_TRUE(
        waitUntil([&] { return toasts.toasts.contains(QStringLiteral("智能体订阅状态已更新")); }));
    EXPECT_NE(screen->studioAgent()->subscribe, subscribed);

    screen->chooseInterval(86400000);
    ASSERT_TRUE(
        waitUntil([&] { return toasts.toasts.contains(QStringLiteral("智能体时间间隔已更新")); }));
    EXPECT_EQ(screen->intervalTime(), 86400000);

    server->injectFault(QStringLiteral("/workbench/updateStudioAgentTask/%1/2").arg(scheduled.id),
                        {.envelopeCode = 406, .errorMsg = "无权限修改该智能体"});
    screen->chooseTimer(2);
    EXPECT_EQ(screen->timerId(), 2) << "shown at once";
    ASSERT_TRUE(waitUntil([&] { return screen->timerId() == 1; })) << "back after the refusal";
    EXPECT_FALSE(toasts.toasts.contains(QStringLiteral("智能体关联任务已更新")));
}

// A trigger chosen with the keyboard keeps the focus on its toggle while the screen is made anew,
// so the next Tab or Space acts beside it and not at the window's first control.
TEST_F(BenchScreenTest, AKeyboardChoiceKeepsTheFocusOnItsControl) {
    auto screen = open(scheduled);
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    ASSERT_TRUE(
        waitUntil([&] { return visible<QPushButton>(*screen, "benchTrigger").size() == 3; }));
    QPushButton* third = visible<QPushButton>(*screen, "benchTrigger")[2];
    third->setFocus(Qt::TabFocusReason);
    QTest::keyClick(third, Qt::Key_Space);
    ASSERT_TRUE(
        waitUntil([&] { return toasts.toasts.contains(QStringLiteral("智能体触发器已更新")); }));
    QCoreApplication::processEvents();
    const QList<QPushButton*> now = visible<QPushButton>(*screen, "benchTrigger");
    ASSERT_EQ(now.size(), 3);
    EXPECT_TRUE(now[2]->hasFocus());
    EXPECT_TRUE(screen->triggers()[2].selected);
}

// The bench's app bar reads "智能体详情" until the agent loads, then the agent's name.
TEST_F(BenchScreenTest, TheAppBarIsTitledWithTheAgentsName) {
    auto screen =
        std::make_unique<agent::BenchScreen>(scheduled.id, services, agent::BenchViewer{{}, false});
    auto* bar = screen->findChild<framework::PageAppBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->title()->text(), "智能体详情");
    screen->show();
    EXPECT_TRUE(waitUntil([&] { return bar->title()->text() == scheduled.name; }));
}

// The owner's "＋ 新增资源" opens the resource library as a layer of the window, most of its
// height, and its ✕ closes it.
TEST_F(BenchScreenTest, TheResourceLibraryOpensAsALayerOfTheWindowAndItsCloseButtonClosesIt) {
    auto screen = open(scheduled);
    // A card made anew shows with the next turn of the event loop.
    ASSERT_TRUE(
        waitUntil([&] { return visible<QPushButton>(*screen, "benchAddResource").size() == 1; }));
    const QList<QPushButton*> add = visible<QPushButton>(*screen, "benchAddResource");
    ASSERT_EQ(add.size(), 1);
    add.front()->click();
    QPointer<framework::CommonAlertDialog> dialog =
        screen->findChild<framework::CommonAlertDialog*>(QStringLiteral("benchResourceDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_EQ(dialog->window(), screen.get());
    EXPECT_GE(dialog->panel()->height(), screen->height() * 8 / 10);
    dialog->findChild<QPushButton*>(QStringLiteral("benchResourceClose"))->click();
    EXPECT_TRUE(waitUntil([&] { return !dialog; }));
}

TEST_F(BenchScreenTest, AnotherOwnersAgentShowsNoControls) {
    auto screen = open(other);
    EXPECT_TRUE(visible<QPushButton>(*screen, "benchAddResource").isEmpty());
    EXPECT_TRUE(visible<QPushButton>(*screen, "benchRemoveResource").isEmpty());
    EXPECT_TRUE(visible<QPushButton>(*screen, "benchPublish").isEmpty())
        << "type 5 is not published";
    EXPECT_TRUE(visible<QPushButton>(*screen, "benchTemplate").isEmpty());

    // The server refuses a change by anyone but the owner as well.
    EXPECT_THROW(runTask(services.agentApi->updateStudioAgentSubscribe(other.id, 1)),
                 std::exception);
}

TEST_F(BenchScreenTest, IntervalChoicesRunFromNoneToThreeMonths) {
    const auto& choices = agent::BenchScreen::intervalChoices();
    ASSERT_EQ(choices.size(), 22);
    EXPECT_EQ(choices.front(), qMakePair(qint64(0), QStringLiteral("无")));
    EXPECT_EQ(choices[19], qMakePair(qint64(2419200000), QStringLiteral("1个月")));
    EXPECT_EQ(choices.back(), qMakePair(qint64(7257600000), QStringLiteral("3个月")));
}

}  // namespace
