#include "velmora/stores/chat_store.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "framework/core/clock.h"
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

// Holds the clock at one millisecond while it lives, so ids made meanwhile share it.
class PinnedClock {
public:
    explicit PinnedClock(qint64 ms) { set(ms); }
    ~PinnedClock() { framework::Clock::setFixed(std::nullopt); }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;
    void set(qint64 ms) { framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(ms)); }
};

// Adds `count` user messages with ids the store makes and returns those ids.
QStringList chatWithNewIds(ChatStore& store, int count) {
    QStringList made;
    for (int i = 0; i < count; ++i) {
        made << store._generateId();
        store.addMessage(message(made.last(), QStringLiteral("user"), QString::number(i)));
    }
    return made;
}

QStringList storedIds(velmora::SessionStorage& storage, const QString& sessionId) {
    QStringList out;
    const auto loaded = storage.loadSession(sessionId);
    if (loaded) {
        for (const velmora::SessionMessage& m : loaded->messages) out << m.id;
    }
    return out;
}

TEST_F(ChatStoreTest, IdsShareOneCounterStartingAtOne) {
    // A millisecond of its own: no other chat of the process has made an id in it.
    PinnedClock clock(1790000000001);
    EXPECT_EQ(store._generateId(), QStringLiteral("1790000000001_1"));
    EXPECT_EQ(store._generateId(), QStringLiteral("1790000000001_2"));
}

TEST(ChatStoreIdsTest, ChatsOfOneMillisecondKeepTheirOwnMessagesInTheDatabase) {
    constexpr qint64 kMs = 1790000000002;
    PinnedClock clock(kMs);
    QTemporaryDir dir;
    velmora::SessionStorage storage(dir.filePath(QStringLiteral("sessions.db")));
    velmora::SessionManager manager(QStringLiteral("sandbox"), storage);
    framework::ServiceLocator locator;

    // Two chats side by side (two sandboxes), then one made anew after the first has gone.
    auto first = std::make_unique<ChatStore>(locator);
    ChatStore second{locator};
    velmora::Session firstSession = velmora::Session::create(QStringLiteral("a"));
    velmora::Session secondSession = velmora::Session::create(QStringLiteral("b"));
    velmora::Session thirdSession = velmora::Session::create(QStringLiteral("c"));
    const QStringList firstIds = chatWithNewIds(*first, 3);
    const QStringList secondIds = chatWithNewIds(second, 3);
    EXPECT_NO_THROW(first->saveToSessionWithOptions(firstSession, manager));
    EXPECT_NO_THROW(second.saveToSessionWithOptions(secondSession, manager));
    first.reset();
    ChatStore third{locator};
    const QStringList thirdIds = chatWithNewIds(third, 3);
    EXPECT_NO_THROW(third.saveToSessionWithOptions(thirdSession, manager));

    EXPECT_EQ(storedIds(storage, firstSession.id), firstIds);
    EXPECT_EQ(storedIds(storage, secondSession.id), secondIds);
    EXPECT_EQ(storedIds(storage, thirdSession.id), thirdIds);
    const QStringList all = firstIds + secondIds + thirdIds;
    EXPECT_EQ(QSet<QString>(all.cbegin(), all.cend()).size(), all.size())
        << all.join(u' ').toStdString();
    const QRegularExpression form(QStringLiteral("^%1_[1-9][0-9]*$").arg(kMs));
    for (const QString& id : all) EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
}

TEST(ChatStoreIdsTest, NewIdsAfterAReloadMissTheStoredOnesWhenTheClockStepsBack) {
    constexpr qint64 kMs = 1790000000003;
    PinnedClock clock(kMs);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sessions.db"));
    framework::ServiceLocator locator;
    velmora::Session session = velmora::Session::create(QStringLiteral("s"));
    QStringList stored;
    {
        velmora::SessionStorage storage(path);
        velmora::SessionManager manager(QStringLiteral("sandbox"), storage);
        ChatStore writer{locator};
        stored = chatWithNewIds(writer, 2);
        writer.saveToSessionWithOptions(session, manager);
    }
    // Later ids are made, then the clock is set back to the millisecond of the stored ones.
    clock.set(kMs + 1);
    ChatStore elsewhere{locator};
    elsewhere._generateId();
    clock.set(kMs);

    velmora::SessionStorage reopened(path);
    const auto loaded = reopened.loadSession(session.id);
    ASSERT_TRUE(loaded);
    ChatStore reader{locator};
    reader.reloadFromSession(*loaded);
    const QString id = reader._generateId();
    EXPECT_FALSE(stored.contains(id)) << id.toStdString();
    ChatMessage placeholder = message(id, QStringLiteral("assistant"));
    placeholder.isStreaming = true;
    reader.addMessage(placeholder);
    reader.updateAssistantMessage(id, QStringLiteral("新的回答"));
    ASSERT_EQ(reader.messages().size(), 3);
    EXPECT_EQ(reader.messages()[0].content, QStringLiteral("0"));
    EXPECT_EQ(reader.messages()[2].content, QStringLiteral("新的回答"));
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
