// The card view answering the stand-in's chat node: option presses through the shared throttle,
// one rebuild per burst of frames, and a view that goes while a speech reply is written.
#include "chat/widgets/card/card_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include "chat/manager/chat_mgr.h"
#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/options_card.h"
#include "chat/widgets/card/speech_file_store.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/config/application.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/platform/keyed_throttle.h"

namespace {

using framework::Json;

class SilentSpeaker : public chat::TextSpeaker {
public:
    bool say(const QString&) override { return false; }
    bool stop() override { return true; }
};

Json options(qint64 nodeId = 12) {
    return {{"author", {{"id", -1}, {"nickName", ""}}},
            {"id", "m-2"},
            {"chatId", 41},
            {"returnable", false},
            {"nodeId", nodeId},
            {"type", 200},
            {"multiple", false},
            {"options",
             Json::array({{{"text", "甲"}, {"type", "a"}}, {{"text", "乙"}, {"type", "b"}}})}};
}

const QString kViewTopic = QStringLiteral("onSocketMsg_11");

class CardViewTest : public chat_testing::ChatGatewayTest {
protected:
    std::unique_ptr<chat::CardView> makeView() {
        auto view = std::make_unique<chat::CardView>(
            chat::CardView::Options{.onClose = {},
                                    .headerRow = nullptr,
                                    .showType = chat::ShowType::doctor,
                                    .chatMgr = mgr,
                                    .userApi = nullptr,
                                    .speakers = [] { return std::make_unique<SilentSpeaker>(); }});
        view->resize(600, 800);
        view->show();
        return view;
    }
};

TEST_F(CardViewTest, OptionPressesShareTheThrottleButStreamOptionsDoNot) {
    connectVerified();
    auto view = makeView();
    publish(kViewTopic, options());
    ASSERT_NE(qobject_cast<chat::OptionsCard*>(view->model().bottomWidget), nullptr);

    view->onPressedOption("a", 1, true);
    view->onPressedOption("a", 0, true);
    ASSERT_TRUE(waitForFrame(11121));
    QTest::qWait(50);
    ASSERT_EQ(framesWithCmd(11121).size(), 1);
    const Json answer = body(framesWithCmd(11121).first());
    EXPECT_EQ(answer["type"], "b");
    EXPECT_EQ(answer["text"], "乙");
    EXPECT_EQ(answer["nodeId"], -1);
    // The answered card gives way to the waiting placeholder at once.
    EXPECT_EQ(view->model().bottomWidget, view->placeholder());

    // A press for a position the options lack sends nothing; stream presses are unthrottled.
    view->onStreamPressedOption("x", 7, true);
    view->onStreamPressedOption("a", 0, true);
    view->onStreamPressedOption("b", 1, true);
    ASSERT_TRUE(waitForFrame(11121, 3));
    QTest::qWait(50);
    EXPECT_EQ(framesWithCmd(11121).size(), 3);
}

TEST_F(CardViewTest, ABurstOfFramesCostsOneRebuildAndKeepsTheShell) {
    auto view = makeView();
    QCoreApplication::processEvents();
    auto* shell = view->shell();
    const int before = view->rebuildCount();
    for (int i = 0; i < 5; ++i) {
        publish(kViewTopic, {{"author", {{"id", -1}, {"nickName", ""}}},
                           {"id", "m-3"},
                           {"type", 146},
                           {"content", "想"},
                           {"isStop", false}});
    }
    EXPECT_EQ(view->rebuildCount(), before);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->rebuildCount(), before + 1);
    EXPECT_EQ(view->shell(), shell);
    EXPECT_EQ(view->model().reasonById.value("m-3")->content, "想想想想想");
}

TEST_F(CardViewTest, AViewGoneWhileASpeechReplyIsWrittenPlaysNothing) {
    auto view = makeView();
    const QByteArray sound(64 * 1024, 's');
    publish(kViewTopic, {{"author", {{"id", -1}, {"nickName", ""}}},
                       {"id", "m-4"},
                       {"type", 504},
                       {"nodeId", 1},
                       {"msgId", "s"},
                       {"originalLength", sound.size()},
                       {"bytesContent", sound.toBase64().toStdString()}});
    view.reset();
    QTest::qWait(200);
    EXPECT_TRUE(QDir(chat::SpeechFileStore::directory()).entryList(QDir::Files).isEmpty());
}

}  // namespace
