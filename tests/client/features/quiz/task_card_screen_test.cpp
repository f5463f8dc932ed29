// The task card page against the stand-in's chat node: the join it sends, the title of the first
// table-info frame only, and the leave and task-list reload when it closes.
#include "client/features/quiz/task_card_screen.h"

#include <gtest/gtest.h>

#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/card_view.h"
#include "framework/core/event/event_type.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::waitUntil;

class TaskCardScreenTest : public chat_testing::ChatGatewayTest {};

TEST_F(TaskCardScreenTest, ParamsComeFromTheExtraMapWithDefaults) {
    const auto plain = client::TaskCardParams::from(15, 9001, QVariant(QStringLiteral("x")));
    EXPECT_EQ(plain.productLine, 1);
    EXPECT_EQ(plain.taskId, -1);
    const auto given = client::TaskCardParams::from(
        15, 9001, QVariantMap{{"productLine", 3}, {"userId", 8}, {"taskId", 35}, {"twinId", "x"}});
    EXPECT_EQ(given.productLine, 3);
    EXPECT_EQ(given.userId, 8);
    EXPECT_EQ(given.taskId, 35);
    EXPECT_EQ(given.twinId, -1);
    const Json data = given.joinData();
    EXPECT_EQ(data["targetId"], 8);
    EXPECT_EQ(data["taskId"], -1);
    EXPECT_TRUE(data["contentType"].is_null());
    EXPECT_EQ(data["params"], Json::object());
}

TEST_F(TaskCardScreenTest, JoinsTakesTheFirstTitleAndLeavesOnClose) {
    connectVerified();
    int refreshes = 0;
    const auto handle = framework::Application::on(
        framework::EventType::needRefreshTask, [&](const QVariant&) { ++refreshes; }, true);
    auto screen =
        std::make_unique<client::TaskCardScreen>(client::TaskCardParams::from(15, 9001, {}), mgr);
    screen->resize(1280, 800);
    screen->show();
    EXPECT_EQ(screen->title(), "问卷填写");
    ASSERT_TRUE(waitForFrame(11110));
    const Json join = body(framesWithCmd(11110).first());
    EXPECT_EQ(join["tplId"], 9001);
    EXPECT_EQ(join["modeType"], 2);
    EXPECT_FALSE(join.contains("taskId"));
    EXPECT_EQ(Json::parse(join["data"].get<std::string>())["productLine"], 1);

    ASSERT_TRUE(waitUntil([&] { return screen->title() == "演示问卷"; }));
    ASSERT_TRUE(waitUntil([&] { return screen->cardView()->model().title == "演示问卷"; }));
    publish("onSocketMsg_11", {{"type", 11}, {"title", "另一个"}, {"widgetId", -1}});
    EXPECT_EQ(screen->title(), "演示问卷");

    screen.reset();
    EXPECT_EQ(refreshes, 1);
    ASSERT_TRUE(waitForFrame(11190));
    framework::Application::off(framework::EventType::needRefreshTask, handle);
}

TEST_F(TaskCardScreenTest, ShowsTheFirstCardOfTheMediaQuestionnaire) {
    connectVerified();
    auto screen =
        std::make_unique<client::TaskCardScreen>(client::TaskCardParams::from(15, 9003, {}), mgr);
    screen->resize(1280, 800);
    screen->show();
    ASSERT_TRUE(waitUntil([&] {
        auto* card = screen->cardView()->model().bottomWidget.data();
        return card && card->metaObject()->className() == QByteArray("chat::DatepickerCard");
    }));
    QWidget* card = screen->cardView()->model().bottomWidget;
    ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }));
    EXPECT_GT(card->height(), 0);
    // Cards size themselves by the view under the app bar, not by the window.
    EXPECT_EQ(chat::cardViewHeight(card), screen->cardView()->height());
    EXPECT_LT(chat::cardViewHeight(card), screen->height());
}

}  // namespace
