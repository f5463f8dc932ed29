#include "velmora/stores/chat_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "support/run_task.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/tool/tool_context.h"
#include "velmora/core/tool/tools/question_tool.h"
#include "velmora/stores/chat_message_list_model.h"

namespace {

using framework::Json;
using velmora::ChatMessage;
using velmora::ChatStore;

ChatMessage message(const QString& id, const QString& role, const QString& content = {}) {
    ChatMessage m;
    m.id = id;
    m.role = role;
    m.content = content;
    m.timestamp = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    return m;
}

ChatMessage assistantCalling(const QString& id, const QString& callId, const Json& arguments) {
    ChatMessage m = message(id, QStringLiteral("assistant"));
    m.toolCalls = QList<Json>{Json{{"id", callId},
                                   {"type", "function"},
                                   {"function", {{"name", "glob"}, {"arguments", arguments}}}}};
    return m;
}

ChatMessage toolAnswer(const QString& id, const QString& callId) {
    ChatMessage m = message(id, QStringLiteral("tool"), QStringLiteral("result"));
    m.toolCallId = callId;
    return m;
}

QStringList ids(const ChatStore& store) {
    QStringList out;
    for (const ChatMessage& m : store.messages()) out << m.id;
    return out;
}

QCoro::Task<> askQuestion(velmora::QuestionTool& tool,
                          std::optional<velmora::ToolExecutionResult>& result) {
    auto call = tool.execute(Json{{"question", "哪一位？"}}, velmora::ToolContext{});
    result = co_await call;
}

class ChatStoreTest : public ::testing::Test {
protected:
    framework::ServiceLocator locator;
    ChatStore store{locator};
};

TEST_F(ChatStoreTest, IdsShareOneCounterStartingAtOne) {
    EXPECT_TRUE(store._generateId().endsWith(QStringLiteral("_1")));
    EXPECT_TRUE(store._generateId().endsWith(QStringLiteral("_2")));
}

TEST_F(ChatStoreTest, FinalizeKeepsStreamedReasoningAndOverlaysMetadata) {
    ChatMessage m = message(QStringLiteral("a"), QStringLiteral("assistant"));
    m.isStreaming = true;
    store.addMessage(m);
    store.appendStreamingDelta(QStringLiteral("a"), QStringLiteral("你好"), QStringLiteral("想"),
                               true);
    store.finalizeAssistantMessage(QStringLiteral("a"), QStringLiteral("你好！"), QString(),
                                   Json{{"generationInterrupted", true}});
    const ChatMessage& done = store.messages().first();
    EXPECT_EQ(done.content, QStringLiteral("你好！"));
    EXPECT_EQ(done.reasoningContent, QStringLiteral("想"));
    EXPECT_FALSE(done.isStreaming);
    EXPECT_FALSE(done.isThinking);
    EXPECT_EQ(done.metadata, Json({{"generationInterrupted", true}}));

    store.finalizeAssistantMessage(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("new"),
                                   Json{{"generationInterrupted", false}, {"more", 1}});
    EXPECT_EQ(store.messages().first().metadata,
              Json({{"generationInterrupted", false}, {"more", 1}}));
    EXPECT_EQ(store.messages().first().reasoningContent, QStringLiteral("new"));
}

TEST_F(ChatStoreTest, ToolCallFinalisationsAccumulateInOrder) {
    store.addMessage(
        message(QStringLiteral("a"), QStringLiteral("assistant"), QStringLiteral("t")));
    store.finalizeAssistantMessageWithToolCall(QStringLiteral("a"), QStringLiteral("c1"),
                                               QStringLiteral("glob"), QStringLiteral("{}"),
                                               QString());
    store.finalizeAssistantMessageWithToolCall(QStringLiteral("a"), QStringLiteral("c2"),
                                               QStringLiteral("grep"), QStringLiteral("{\"q\":1}"),
                                               QString());
    const ChatMessage& m = store.messages().first();
    EXPECT_EQ(m.content, QStringLiteral("t"));  // the text before the calls stays
    ASSERT_EQ(m.toolCalls->size(), 2);
    EXPECT_EQ((*m.toolCalls)[0], Json({{"id", "c1"},
                                       {"type", "function"},
                                       {"function", {{"name", "glob"}, {"arguments", "{}"}}}}));
    EXPECT_EQ((*m.toolCalls)[1]["id"], "c2");
}

TEST_F(ChatStoreTest, RepeatedIdsTouchTheFirstAndRemoveAll) {
    store.addMessage(
        message(QStringLiteral("d"), QStringLiteral("assistant"), QStringLiteral("1")));
    store.addMessage(message(QStringLiteral("x"), QStringLiteral("user")));
    store.addMessage(
        message(QStringLiteral("d"), QStringLiteral("assistant"), QStringLiteral("2")));
    store.updateAssistantMessage(QStringLiteral("d"), QStringLiteral("changed"));
    EXPECT_EQ(store.messages()[0].content, QStringLiteral("changed"));
    EXPECT_EQ(store.messages()[2].content, QStringLiteral("2"));
    store.removeMessageById(QStringLiteral("d"));
    EXPECT_EQ(ids(store), QStringList{QStringLiteral("x")});
    // The index follows the removal.
    store.updateAssistantMessage(QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(store.messages()[0].content, QStringLiteral("y"));
    store.updateAssistantMessage(QStringLiteral("gone"), QStringLiteral("z"));
    EXPECT_EQ(store.messages().size(), 1);
}

TEST_F(ChatStoreTest, PurgeDropsCallsWithBadArgumentsAndOrphanAnswers) {
    store.addMessage(message(QStringLiteral("u"), QStringLiteral("user"), QStringLiteral("hi")));
    store.addMessage(
        assistantCalling(QStringLiteral("bad"), QStringLiteral("c1"), "{\"pattern\": "));
    store.addMessage(toolAnswer(QStringLiteral("t1"), QStringLiteral("c1")));
    store.addMessage(
        assistantCalling(QStringLiteral("good"), QStringLiteral("c2"), Json{{"p", 1}}));
    store.addMessage(toolAnswer(QStringLiteral("t2"), QStringLiteral("c2")));
    store.addMessage(
        assistantCalling(QStringLiteral("text"), QStringLiteral("c3"), "{\"p\":\"*\"}"));
    store.addMessage(toolAnswer(QStringLiteral("orphan"), QStringLiteral("nobody")));
    store.addMessage(message(QStringLiteral("free"), QStringLiteral("tool")));
    store.addMessage(assistantCalling(QStringLiteral("noid"), QString(), Json::object()));
    store.purgeMalformedToolCallHistory();
    EXPECT_EQ(ids(store), (QStringList{"u", "good", "t2", "text", "free"}));
}

TEST_F(ChatStoreTest, SessionRoundTripReproducesMessagesFieldForField) {
    velmora::Session stored = velmora::Session::create(QStringLiteral("s"));
    velmora::SessionMessage full;
    full.id = QStringLiteral("m1");
    full.role = QStringLiteral("assistant");
    full.content = QStringLiteral("答");
    full.timestamp = QDateTime(QDate(2026, 3, 1), QTime(9, 1, 2, 3));
    full.isStreaming = true;
    full.toolCalls = QList<Json>{Json{{"id", "c"}}};
    full.toolCallId = QStringLiteral("c0");
    full.parts = QList<Json>{Json{{"type", "text"}}};
    full.reasoningContent = QStringLiteral("r");
    full.isThinking = true;
    full.metadata = Json{{"k", "v"}};
    stored.messages = {full, velmora::SessionMessage{QStringLiteral("m2"), QStringLiteral("user")}};
    store.reloadFromSession(stored);
    store.addToolCallRecord(velmora::ToolCallRecord{QStringLiteral("c")});

    velmora::Session empty = velmora::Session::create();
    store.syncToSession(empty);
    EXPECT_EQ(empty.messages, stored.messages);
    ASSERT_EQ(empty.toolCallHistory.size(), 1);
    EXPECT_EQ(empty.toolCallHistory.first()["id"], "c");
}

TEST_F(ChatStoreTest, SaveWithOptionsStoresTheChatInTheSessionDatabase) {
    QTemporaryDir dir;
    velmora::SessionStorage storage(dir.filePath(QStringLiteral("sessions.db")));
    velmora::SessionManager manager(QStringLiteral("sandbox"), storage);
    store.addMessage(message(QStringLiteral("m1"), QStringLiteral("user"), QStringLiteral("问")));
    velmora::Session session = velmora::Session::create(QStringLiteral("s"));
    store.saveToSessionWithOptions(session, manager);
    const auto loaded = storage.loadSession(session.id);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->messages.size(), 1);
    EXPECT_EQ(loaded->messages.first().content, QStringLiteral("问"));
}

TEST_F(ChatStoreTest, QuestionIsAnsweredByTheNextMessageOrFailsWhenCleared) {
    velmora::QuestionTool tool;
    store.configureQuestionTool(tool);
    std::optional<velmora::ToolExecutionResult> result;
    const auto ask = [&] {
        result.reset();
        framework::fireAndForget(askQuestion(tool, result), QStringLiteral("question"));
    };

    ask();
    ASSERT_TRUE(store.pendingQuestion());
    EXPECT_EQ(store.messages().last().content, QStringLiteral("❓ 哪一位？"));
    EXPECT_EQ(store.messages().last().role, QStringLiteral("system"));
    EXPECT_TRUE(store.completeQuestion(QStringLiteral("张三")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->output().contains(QStringLiteral("张三")));
    EXPECT_FALSE(store.pendingQuestion());
    EXPECT_FALSE(store.completeQuestion(QStringLiteral("again")));

    ask();
    ASSERT_TRUE(store.pendingQuestion());
    store.clearMessages();
    ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->title(), QStringLiteral("Question Failed"));
    EXPECT_FALSE(store.pendingQuestion());
    EXPECT_FALSE(store.completeQuestion(QStringLiteral("late")));
}

TEST_F(ChatStoreTest, ListModelFollowsRowSignals) {
    velmora::ChatMessageListModel model(&store);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy content(&store, &ChatStore::messageContentChanged);

    store.addMessage(message(QStringLiteral("u"), QStringLiteral("user"), QStringLiteral("q")));
    store.addMessage(message(QStringLiteral("a"), QStringLiteral("assistant")));
    store.appendStreamingDelta(QStringLiteral("a"), QStringLiteral("片段"), QString(),
                               std::nullopt);
    EXPECT_EQ(inserted.size(), 2);
    EXPECT_EQ(content.size(), 1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().first().value<QModelIndex>().row(), 1);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(model.data(model.index(1), velmora::ChatMessageListModel::ContentRole).toString(),
              QStringLiteral("片段"));

    store.appendStreamingDelta(QStringLiteral("a"), QString(), QString(), std::nullopt);
    EXPECT_EQ(changed.size(), 1);  // nothing grew, nothing reported

    // A replaced text did not grow at its end: it is reported as a change of the message.
    QSignalSpy replaced(&store, &ChatStore::messageChanged);
    store.updateAssistantMessage(QStringLiteral("a"), QStringLiteral("另一个"));
    EXPECT_EQ(content.size(), 1);
    EXPECT_EQ(replaced.size(), 1);
    EXPECT_EQ(changed.size(), 2);

    store.removeMessageById(QStringLiteral("u"));
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(model.rowCount(), 1);
    store.clearMessages();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
