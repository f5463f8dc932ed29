// The shared card operations against the stand-in's chat node and a real router.
#include "chat/widgets/card/card_side_effects.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "chat/manager/chat_mgr.h"
#include "framework/data/network/wss/gateway_fixture.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/platform/router.h"
#include "support/toast_recorder.h"

namespace {

using gateway_testing::GatewayTest;
using testing_support::runTask;

class CardSideEffectsTest : public GatewayTest {};

TEST_F(CardSideEffectsTest, TriggerBackSendsTheNodeIdAndClearsTheCard) {
    connectVerified();
    chat::ChatMgr mgr(chat, std::make_shared<framework::ChatPreferenceHelper>(store), nullptr,
                      [] { return qint64(3); });
    runTask(chat::CardSideEffects::triggerBack(mgr, QStringLiteral("12")));
    ASSERT_TRUE(waitForFrame(11121));
    const framework::Json action = body(framesWithCmd(11121).first());
    EXPECT_EQ(action["type"], "trigger_back");
    EXPECT_EQ(action["text"], "");
    EXPECT_EQ(action["data"], "12");
    EXPECT_EQ(action["nodeId"], -1);
    EXPECT_EQ(eventsNamed("clear_msg").size(), 1);
}

TEST(CardSideEffectsPlainTest, ToastAndPopOnlyWhatCanBePopped) {
    testing_support::ToastRecorder toasts;
    chat::CardSideEffects::toast(QStringLiteral("请选择"));
    EXPECT_EQ(toasts.toasts, QStringList{"请选择"});

    framework::NavigatorKey key(QStringLiteral("root"));
    framework::Router router(framework::RouterConfig{
        .navigatorKey = &key,
        .routes = {{.path = "/", .builder = [](const auto&) { return new QLabel("/"); }},
                   {.path = "/card", .builder = [](const auto&) { return new QLabel("card"); }}}});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(router.navigator());
    window.show();
    const auto top = [&] { return router.navigator()->top()->widget.data(); };

    // The root page has nothing below it.
    chat::CardSideEffects::popIfPossible(top());
    EXPECT_EQ(router.location(), "/");
    auto pushed = router.push("/card");
    ASSERT_EQ(router.location(), "/card");
    chat::CardSideEffects::popIfPossible(top(), QStringLiteral("done"));
    EXPECT_EQ(router.location(), "/");
    EXPECT_EQ(runTask(std::move(pushed)).toString(), "done");
}

}  // namespace
