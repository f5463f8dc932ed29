// An answer that ends with its gateway connection is not lost: once the connection is back the
// conversation asks the stand-in for its current card, and the question answered, coming back,
// takes the same answer again instead of showing up with an empty box.
#include <gtest/gtest.h>

#include <QObject>

#include "chat/manager/chat_mgr.h"
#include "chat/support/chat_gateway_test.h"
#include "chat/support/silent_speaker.h"
#include "chat/widgets/card/card_view.h"
#include "chat/widgets/card/options_card.h"
#include "chat/widgets/card/quiz_cards.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "framework/data/network/network_module.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;

struct LostAnswerCase {
    const char* name;
    // The answer reaches the stand-in on a connection that drops before it is handled; else it
    // is given while the connection is down.
    bool reachesTheGateway;
};

void PrintTo(const LostAnswerCase& c, std::ostream* os) { *os << c.name; }

class CardLostAnswerTest : public chat_testing::ChatGatewayTest,
                           public testing::WithParamInterface<LostAnswerCase> {
protected:
    template <class Card>
    Card* waitForCard(chat::CardView& view) {
        EXPECT_TRUE(
            waitUntil([&] { return qobject_cast<Card*>(view.model().bottomWidget); }, kLoadedLimit))
            << Card::staticMetaObject.className();
        return qobject_cast<Card*>(view.model().bottomWidget);
    }

    QStringList actionTypes() const {
        QStringList types;
        for (const auto& frame : framesWithCmd(11121))
            types << QString::fromStdString(body(frame)["type"].get<std::string>());
        return types;
    }
};

TEST_P(CardLostAnswerTest, TheQuestionAnsweredTakesItsAnswerAgainAfterTheReconnect) {
    connectVerified();
    chat::CardView view(chat::CardView::Options{
        .services = {.chatMgr = mgr},
        .speakers = [] { return std::make_unique<chat_testing::SilentSpeaker>(); }});
    view.resize(1280, 800);
    view.show();
    runTask(mgr->join(15, 9001, "{}", 2));
    auto* welcome = waitForCard<chat::OptionsCard>(view);
    ASSERT_TRUE(welcome);
    ASSERT_FALSE(welcome->singleButtons().isEmpty());
    welcome->singleButtons()[0]->click();
    auto* radio = waitForCard<chat::QuizRadioCard>(view);
    ASSERT_TRUE(radio);

    QObject watch;
    bool dropped = false;
    if (GetParam().reachesTheGateway) {
        QObject::connect(&server->gateway(), &devserver::GatewayServer::frameReceived, &watch,
                         [&](const devserver::ClientFrame& frame) {
                             if (dropped || frame.cmd != 11121) return;
                             dropped = true;
                             server->gateway().stopListening();
                         });
    } else {
        server->gateway().stopListening();
        ASSERT_TRUE(waitUntil([] { return framework::NetworkModule::isClosed(); }));
    }
    bool askedAgain = false;
    QObject::connect(&view, &chat::CardView::rebuilt, &watch, [&] {
        if (qobject_cast<chat::QuizRadioCard*>(view.model().bottomWidget)) askedAgain = true;
    });
    framework::KeyedThrottle::reset();
    radio->choices()[1]->click();
    radio->actionBar()->buttons().last()->click();
    ASSERT_TRUE(waitUntil([&] { return view.model().bottomWidget == view.placeholder(); }));
    ASSERT_TRUE(waitUntil([] { return framework::NetworkModule::isClosed(); }));
    EXPECT_EQ(dropped, GetParam().reachesTheGateway);
    askedAgain = false;

    ASSERT_TRUE(server->gateway().listenAgain());
    runTask(framework::NetworkModule::reconnect());
    ASSERT_TRUE(waitForCard<chat::QuizSelectCard>(view)) << actionTypes().join(u',').toStdString();
    EXPECT_FALSE(askedAgain) << "the question answered came back to be answered again";
    const Json answer = body(framesWithCmd(11121).last());
    EXPECT_EQ(answer["type"], "next_ques");
    EXPECT_EQ(answer["nodeId"], 2);
    EXPECT_EQ(
        framework::json::parse(QString::fromStdString(answer["text"].get<std::string>()))["text"],
        "一般");
    EXPECT_TRUE(actionTypes().contains("trigger_refresh"))
        << actionTypes().join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Drops, CardLostAnswerTest,
                         testing::Values(LostAnswerCase{"IntoAConnectionThatDrops", true},
                                         LostAnswerCase{"WhileTheConnectionIsDown", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
