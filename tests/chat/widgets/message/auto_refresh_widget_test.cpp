// The wait for the next card: "刷新" after three seconds, which asks the stand-in's chat node
// to resend the current step and starts a new wait.
#include "chat/widgets/message/auto_refresh_widget.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "chat/support/chat_gateway_test.h"
#include "support/run_task.h"

namespace {

class AutoRefreshWidgetTest : public chat_testing::ChatGatewayTest {};

TEST_F(AutoRefreshWidgetTest, RefreshAppearsAfterTheWaitAndResendsTheStep) {
    connectVerified();
    chat::AutoRefreshWidget widget(mgr);
    widget.show();
    EXPECT_TRUE(widget.isWaiting());
    EXPECT_TRUE(widget.refreshButton()->isHidden());
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return !widget.isWaiting(); },
        std::chrono::milliseconds(chat::AutoRefreshWidget::kWaitMs + 5000)));
    EXPECT_FALSE(widget.refreshButton()->isHidden());

    QTest::mouseClick(widget.refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(widget.isWaiting());
    EXPECT_TRUE(widget.refreshButton()->isHidden());
    ASSERT_TRUE(waitForFrame(11121));
    const auto answer = body(framesWithCmd(11121).first());
    EXPECT_EQ(answer["type"], "trigger_refresh");
    EXPECT_EQ(answer["text"], "");
    EXPECT_EQ(answer["nodeId"], -1);
}

TEST_F(AutoRefreshWidgetTest, EachShowingStartsANewWait) {
    chat::AutoRefreshWidget widget(mgr);
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return !widget.isWaiting(); },
        std::chrono::milliseconds(chat::AutoRefreshWidget::kWaitMs + 5000)));
    widget.startWaiting();
    EXPECT_TRUE(widget.isWaiting());
    EXPECT_TRUE(widget.refreshButton()->isHidden());
}

}  // namespace
