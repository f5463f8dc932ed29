#include "chat/manager/chat_mgr.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "chat/stores/progress_note_store.h"
#include "devserver/fixtures/flow_fixtures.h"
#include "framework/data/network/wss/gateway_fixture.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "models/messages/status_messages.h"
#include "models/messages/text_messages.h"

namespace {

using framework::Json;
using gateway_testing::GatewayTest;
using testing_support::runTask;
using testing_support::waitUntil;

// The manager over the chat node of the stand-in and a real preference file.
class ChatMgrTest : public GatewayTest {
protected:
    void SetUp() override {
        GatewayTest::SetUp();
        chatPreferences = std::make_shared<framework::ChatPreferenceHelper>(store);
        mgr = std::make_unique<chat::ChatMgr>(chat, chatPreferences, nullptr,
                                              [this] { return signedIn; });
    }
    void TearDown() override {
        mgr.reset();
        GatewayTest::TearDown();
    }

    std::shared_ptr<framework::ChatPreferenceHelper> chatPreferences;
    std::unique_ptr<chat::ChatMgr> mgr;
    qint64 signedIn = 3;
};

TEST_F(ChatMgrTest, WithoutAnEngineActionsGoToTheServer) {
    connectVerified();
    runTask(mgr->join(15, 9001, "{}", 2));
    ASSERT_TRUE(waitForFrame(11110));
    EXPECT_EQ(body(framesWithCmd(11110).first())["tplId"], 9001);
    EXPECT_EQ(body(framesWithCmd(11110).first())["productLine"], framework::Config::productLine);

    // A local mode without a flow keeps no engine: the server still answers.
    mgr->setupEngine(chat::ChatMgr::kLocalMode, std::nullopt, {});
    EXPECT_EQ(mgr->executeMode(), 2);
    EXPECT_FALSE(mgr->engine());
    runTask(mgr->userAction("text_input", "你好", "", -1, 41));
    ASSERT_TRUE(waitForFrame(11121));
    const Json action = body(framesWithCmd(11121).first());
    EXPECT_EQ(action["type"], "text_input");
    EXPECT_EQ(action["text"], "你好");
    EXPECT_EQ(action["nodeId"], -1);
    EXPECT_EQ(action["chatId"], 41);
    EXPECT_TRUE(framesWithCmd(11126).isEmpty());
    EXPECT_FALSE(mgr->fixEngineCursorById(3));
}

TEST_F(ChatMgrTest, TheExecuteModeRoutesActionsToTheEngineOrTheServer) {
    connectVerified();
    const auto flow = [] {
        return models::engine::ChatFlowInfo::fromJson(
            framework::json::parse(devserver::flowFixture("text_then_choice")));
    };
    mgr->updateChatId(41);
    mgr->setupEngine(chat::ChatMgr::kLocalMode, flow(), {});
    ASSERT_TRUE(mgr->engine());
    EXPECT_EQ(mgr->engine()->chatId, 41);

    // The engine takes "trigger_next": only a reset cursor to its new node goes out.
    runTask(mgr->userAction("trigger_next", "", "", -1, 41));
    ASSERT_TRUE(waitForFrame(11126));
    const Json reset = body(framesWithCmd(11126).first());
    EXPECT_EQ(reset["nodeId"], mgr->engine()->flowInfo.currentId().value_or(-1));
    EXPECT_EQ(reset["chatId"], 41);
    // It refuses "text_input", which then goes to the server.
    runTask(mgr->userAction("text_input", "你好", "", -1, 41));
    ASSERT_TRUE(waitForFrame(11121));
    EXPECT_EQ(body(framesWithCmd(11121).first())["type"], "text_input");

    // Another mode uses the engine only while the connection is closed.
    mgr->setupEngine(3, flow(), {});
    runTask(mgr->userAction("trigger_next", "", "", -1, 41));
    ASSERT_TRUE(waitForFrame(11121, 2));
    EXPECT_EQ(body(framesWithCmd(11121).last())["type"], "trigger_next");

    // Mode 1 with a flow keeps the engine but sends everything to the server.
    const auto engine = mgr->engine();
    mgr->setupEngine(chat::ChatMgr::kServerMode, flow(), {});
    EXPECT_EQ(mgr->engine(), engine);
    runTask(mgr->userAction("trigger_next", "", "", -1, 41));
    ASSERT_TRUE(waitForFrame(11121, 3));
    EXPECT_EQ(framesWithCmd(11126).size(), 1);
}

TEST_F(ChatMgrTest, AJoinEndsTheEngineOfTheConversationBefore) {
    connectVerified();
    mgr->setupEngine(chat::ChatMgr::kLocalMode,
                     models::engine::ChatFlowInfo::fromJson(
                         framework::json::parse(devserver::flowFixture("settle_report_finish"))),
                     {});
    const auto earlier = mgr->engine();
    ASSERT_TRUE(earlier);
    runTask(mgr->join(15, 9003, "{}", 2));
    EXPECT_FALSE(mgr->engine());
    EXPECT_TRUE(earlier->isClosed());
    EXPECT_EQ(mgr->executeMode(), chat::ChatMgr::kServerMode);
    // The new conversation's nodes no longer move the earlier flow, and its actions go out.
    EXPECT_FALSE(mgr->fixEngineCursorById(4));
    runTask(mgr->userAction("trigger_next", "", "", -1, 41));
    ASSERT_TRUE(waitForFrame(11121));
    EXPECT_EQ(body(framesWithCmd(11121).first())["type"], "trigger_next");
    EXPECT_TRUE(framesWithCmd(11126).isEmpty());
}

TEST_F(ChatMgrTest, TheAnswerCacheFollowsTheJoinsModeType) {
    const framework::ChatCacheKey key{.accountId = 3, .chatFlowType = 7, .templateId = 9001};
    runTask(chatPreferences->saveChatData(key, {{"5", "stored"}}));

    runTask(mgr->join(15, 9001, "{}", 2));
    EXPECT_EQ(mgr->cacheKey(), key);
    EXPECT_EQ(runTask(mgr->getLocalCache(5)), "stored");
    EXPECT_EQ(runTask(mgr->getLocalCache(0)), "");

    runTask(mgr->join(15, 9001, "{}", 1));
    EXPECT_TRUE(mgr->answerCache().isEmpty());
    mgr->saveLocalCache(0, "zero");
    mgr->saveLocalCache(6, "");
    EXPECT_TRUE(mgr->answerCache().isEmpty());
    mgr->saveLocalCache(6, "new");
    ASSERT_TRUE(waitUntil([&] {
        return runTask(chatPreferences->getChatData(key)) == QMap<QString, QString>{{"6", "new"}};
    }));

    mgr->cleanLocalCache();
    EXPECT_TRUE(mgr->answerCache().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return runTask(chatPreferences->getChatData(key)).isEmpty(); }));
}

TEST_F(ChatMgrTest, TypedAnswersStayWithTheirAccountAndTask) {
    runTask(mgr->join(15, 9001, "{}", 2, 7, QStringLiteral("task-1")));
    mgr->saveLocalCache(5, "mine");
    const framework::ChatCacheKey task{3, 7, 9001, QStringLiteral("task-1")};
    ASSERT_TRUE(waitUntil([&] { return !runTask(chatPreferences->getChatData(task)).isEmpty(); }));

    // The same questionnaire without the task, and another account, start empty.
    runTask(mgr->join(15, 9001, "{}", 2));
    EXPECT_TRUE(mgr->answerCache().isEmpty());
    signedIn = 4;
    runTask(mgr->join(15, 9001, "{}", 2, 7, QStringLiteral("task-1")));
    EXPECT_TRUE(mgr->answerCache().isEmpty());

    // Back to the first account: its answer is there until it logs out.
    signedIn = 3;
    runTask(mgr->join(15, 9001, "{}", 2, 7, QStringLiteral("task-1")));
    EXPECT_EQ(runTask(mgr->getLocalCache(5)), "mine");
    runTask(mgr->forgetAccount(3));
    EXPECT_TRUE(mgr->answerCache().isEmpty());
    EXPECT_TRUE(runTask(chatPreferences->getChatData(task)).isEmpty());
}

TEST_F(ChatMgrTest, TheMessageListStartsWithTheTypingPlaceholderNewestFirst) {
    QSignalSpy changed(mgr.get(), &chat::ChatMgr::messagesChanged);
    ASSERT_EQ(mgr->messages().size(), 1);
    EXPECT_EQ(mgr->messages().first()->type, 103);
    EXPECT_EQ(mgr->messages().first()->id, "-1");

    auto text = std::make_shared<models::TextMessage>();
    text->id = "t";
    mgr->messageReceived(text);
    EXPECT_EQ(mgr->messages().first(), text);
    EXPECT_EQ(mgr->messages().size(), 2);
    mgr->clearMessages();
    EXPECT_TRUE(mgr->messages().isEmpty());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ChatMgrTest, ChatIdsAndMarks) {
    for (qint64 ignored : {0, -5}) mgr->updateChatId(ignored);
    EXPECT_EQ(mgr->chatId(), -1);
    mgr->updateChatId(12);
    EXPECT_EQ(mgr->chatId(), 12);

    mgr->addLog("init breath", 140);
    mgr->addLog("choose", 212, QStringLiteral("3"));
    ASSERT_EQ(mgr->marks().size(), 2);
    EXPECT_EQ(mgr->marks()[0].value, "");
    EXPECT_EQ(mgr->marks()[1].value, "3");
    EXPECT_EQ(mgr->marks()[1].nodeType, 212);
    EXPECT_EQ(mgr->marks()[1].type, 0);
}

TEST(ProgressNoteStoreTest, StartsEmptyAndNamesItsList) {
    chat::ProgressNoteStore store;
    EXPECT_EQ(store.toString(), "progressMessages: []");
    QSignalSpy changed(&store, &chat::ProgressNoteStore::progressMessagesChanged);
    store.setProgressMessages({models::ProgressTextMessage()});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(store.property("progressMessages").value<QList<models::ProgressTextMessage>>().size(),
              1);
}

}  // namespace
