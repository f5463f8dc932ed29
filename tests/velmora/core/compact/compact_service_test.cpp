#include "velmora/core/compact/compact_service.h"

#include <gtest/gtest.h>

#include <QUuid>

#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/service_locator.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/stores/provider_store.h"
#include "velmora/support/provider_fixture.h"

namespace {

using devserver::LlmReply;
using testing_support::runTask;
using velmora::ChatMessage;
using velmora::CompactService;
using velmora_testing::Json;

ChatMessage chat(int i, const QString& content = {}) {
    ChatMessage m;
    m.id = QStringLiteral("m%1").arg(i);
    m.role = i % 2 == 0 ? QStringLiteral("user") : QStringLiteral("assistant");
    m.content = content.isEmpty() ? QStringLiteral("message %1").arg(i) : content;
    m.timestamp = QDateTime(QDate(2026, 3, 1), QTime(9, 0)).addSecs(i);
    return m;
}

QList<ChatMessage> history(int count) {
    QList<ChatMessage> out;
    for (int i = 0; i < count; ++i) out.append(chat(i));
    return out;
}

class CompactServiceTest : public velmora_testing::ProviderTest {
protected:
    void SetUp() override {
        ProviderTest::SetUp();
        store = std::make_shared<velmora::ProviderStore>(locator);
        manager = std::make_shared<velmora::ProviderManager>(store, openPreferences());
        locator.registerSingleton(manager);
        runTask(manager->initialize());
        runTask(manager->saveAPIKey(QStringLiteral("deepseek"), server->llm().apiKey()));
        store->setCurrentModel(*store->models().find(QStringLiteral("deepseek/deepseek-chat")));
    }
    void TearDown() override {
        service.reset();
        manager.reset();
        store.reset();
        locator.reset();
        ProviderTest::TearDown();
    }
    CompactService& compactor(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        service = std::make_unique<CompactService>(manager, store, limit);
        return *service;
    }

    framework::ServiceLocator locator;
    std::shared_ptr<velmora::ProviderStore> store;
    std::shared_ptr<velmora::ProviderManager> manager;
    std::unique_ptr<CompactService> service;
};

TEST_F(CompactServiceTest, TheModelSummarisesAllButTheLastTenOverAStreamedAnswer) {
    velmora::Model haiku = *store->models().find(QStringLiteral("deepseek/deepseek-chat"));
    haiku.id = QStringLiteral("deepseek-haiku-lite");
    store->addModel(haiku.uniqueKey(), haiku);
    server->llm().script(prefix("deepseek"),
                         LlmReply::events({R"({"choices":[{"delta":{"content":"  要点一"}}]})",
                                           R"({"choices":[{"delta":{}}]})",
                                           R"({"choices":[{"delta":{"content":"，要点二  "}}]})"},
                                          true, 20));
    const QList<ChatMessage> messages = history(25);
    const auto result = runTask(compactor().compact(messages));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->usedLlm);
    ASSERT_EQ(result->compactedMessages.size(), 11);
    EXPECT_EQ(result->messagesBefore, 25);
    EXPECT_EQ(result->messagesAfter, 11);
    const ChatMessage& summary = result->compactedMessages.first();
    EXPECT_EQ(summary.role, QStringLiteral("system"));
    EXPECT_EQ(summary.content, QStringLiteral("要点一，要点二"));
    EXPECT_EQ(QUuid(summary.id).version(), QUuid::Random);
    EXPECT_FALSE(summary.metadata);
    EXPECT_EQ(result->compactedMessages.mid(1), messages.mid(15));
    EXPECT_TRUE(result->toFormattedString().contains(QStringLiteral("Method: LLM semantic")));

    const Json body = server->llm().requests().last().body();
    EXPECT_EQ(body["model"], "deepseek-haiku-lite");
    EXPECT_EQ(body["max_tokens"], 2048);
    EXPECT_EQ(body["temperature"], 0.3);
    ASSERT_EQ(body["messages"].size(), 2u);
    EXPECT_EQ(body["messages"][0]["role"], "system");
    const QString user = QString::fromStdString(body["messages"][1].dump());
    EXPECT_TRUE(user.contains(QStringLiteral("请压缩以下对话历史，保留关键信息和决策：")));
    EXPECT_TRUE(user.contains(QStringLiteral("[用户]: message 14")));
    EXPECT_TRUE(user.contains(QStringLiteral("[助手]: message 13")));
    EXPECT_FALSE(user.contains(QStringLiteral("message 15")));
}

TEST_F(CompactServiceTest, AnyFailureOfTheModelFallsBackToTheStaticSummary) {
    struct Case {
        const char* name;
        std::optional<LlmReply> reply;
        bool withoutModel;
        const char* logged;
    } cases[] = {
        {"no text", LlmReply::events({R"({"choices":[{"delta":{"role":"assistant"}}]})"}), false,
         "LLM compaction failed: LLM returned empty compaction summary, falling back to static "
         "summary"},
        {"error status", LlmReply::body(500, R"({"error":{"message":"down"}})"), false,
         "LLM compaction failed: "},
        {"wrong shape",
         LlmReply::events({R"({"choices":[{"delta":{"content":"ok"}}]})", R"({"choices":"x"})"}),
         false, "LLM compaction failed: Unexpected shape of a streamed chunk"},
        {"no model", std::nullopt, true,
         "LLM compaction failed: No current model configured, cannot perform LLM compaction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply) server->llm().script(prefix("deepseek"), *c.reply);
        if (c.withoutModel) store->setCurrentModel(std::nullopt);
        testing_support::LogCapture log;
        const auto result = runTask(compactor().compact(history(12)));
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->usedLlm);
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged)));
        EXPECT_TRUE(result->compactedMessages.first().content.startsWith(
            QStringLiteral("--- Conversation Summary ---\n")));
        EXPECT_TRUE(result->toFormattedString().contains(
            QStringLiteral("Method: Static summary (fallback)")));
    }
}

TEST_F(CompactServiceTest, AStallPastTheLimitCancelsTheRequest) {
    LlmReply stall = LlmReply::events({R"({"choices":[{"delta":{"content":"partial"}}]})"}, false);
    stall.end = devserver::BodyEnd::hang;
    server->llm().script(prefix("deepseek"), stall);
    testing_support::LogCapture log;
    const auto result = runTask(compactor(std::chrono::milliseconds(300)).compact(history(11)));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->usedLlm);
    EXPECT_TRUE(
        log.contains(QStringLiteral("LLM compaction timed out (0.3s), falling back to static")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return server->llm().openConnections() == 0; }));
}

TEST_F(CompactServiceTest, ShortHistoriesAreLeftAloneAndTheThresholdIsFortyThousand) {
    EXPECT_FALSE(runTask(compactor().compact(history(10))));
    EXPECT_TRUE(server->llm().requests().isEmpty());
    QList<ChatMessage> big = history(10);
    for (ChatMessage& m : big) m.content = QString(400000, QLatin1Char('x'));
    EXPECT_FALSE(compactor().checkNeedsCompaction(big));
    // 11 messages of one token of role and 10 of overhead, plus 39,878 in one content: 39,999.
    QList<ChatMessage> eleven;
    for (int i = 0; i < 11; ++i) {
        ChatMessage m = chat(i, QStringLiteral(" "));
        m.role = QStringLiteral("user");
        eleven.append(m);
    }
    eleven[0].content = QString(4 * 39878, QLatin1Char('x'));
    EXPECT_FALSE(compactor().checkNeedsCompaction(eleven));
    eleven[0].content += QLatin1Char('x');
    EXPECT_TRUE(compactor().checkNeedsCompaction(eleven));
}

TEST_F(CompactServiceTest, ACompactedSessionIsStoredAndReadBackInOrder) {
    velmora::SessionStorage storage(folder + QStringLiteral("/sessions.db"));
    const auto toSession = [](const QList<ChatMessage>& chat) {
        QList<velmora::SessionMessage> out;
        for (const ChatMessage& m : chat) {
            velmora::SessionMessage s;
            s.id = m.id;
            s.role = m.role;
            s.content = m.content;
            s.timestamp = m.timestamp;
            out.append(s);
        }
        return out;
    };
    velmora::Session session = velmora::Session::create(QStringLiteral("long chat"));
    QList<ChatMessage> chat = history(24);
    session.messages = toSession(chat);
    storage.saveSession(session);
    chat.append(chat.first());
    chat.last().id = QStringLiteral("m-late");
    session.messages = toSession(chat);
    storage.saveSession(session);

    store->setCurrentModel(std::nullopt);  // the static summary, stamped now
    const auto result = runTask(compactor().compact(chat));
    ASSERT_TRUE(result);
    session.messages = toSession(result->compactedMessages);
    storage.saveSession(session);
    const auto back =
        velmora::SessionStorage(folder + QStringLiteral("/sessions.db")).loadSession(session.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->messages, session.messages);
    EXPECT_EQ(back->messages.first().role, QStringLiteral("system"));
}

}  // namespace
