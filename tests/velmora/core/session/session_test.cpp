#include "velmora/core/session/session.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "framework/core/clock.h"

namespace {

using framework::Json;
using velmora::Session;
using velmora::SessionMessage;

SessionMessage messageOf(const QString& role, const QString& id = {}) {
    SessionMessage m;
    m.id = id.isEmpty() ? role + QStringLiteral("-id") : id;
    m.role = role;
    m.content = QStringLiteral("text of ") + role;
    m.timestamp = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 7));
    return m;
}

class SessionRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        framework::Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 15, 2, 250)));
    }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
};

TEST_F(SessionRecordTest, CreateGivesAnEmptySessionWithTheDefaultTitle) {
    const Session s = Session::create();
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
            .match(s.id)
            .hasMatch())
        << s.id.toStdString();
    EXPECT_EQ(s.title, QStringLiteral("New Session - 2026-03-01 09:15:02.250"));
    EXPECT_EQ(s.createdAt, framework::Clock::now());
    EXPECT_EQ(s.product, 0);
    EXPECT_TRUE(s.messages.isEmpty());
    EXPECT_EQ(Session::create(QStringLiteral("Plan")).title, QStringLiteral("Plan"));
}

TEST_F(SessionRecordTest, ForkTitlesCountTheLastSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"Plan", "Plan (fork #1)"},
        {"Plan (fork #1)", "Plan (fork #2)"},
        {"A (fork #2) (fork #7)", "A (fork #2) (fork #8)"},
        {"Plan (fork #)", "Plan (fork #) (fork #1)"},
        {" (fork #3)", " (fork #3) (fork #1)"},
        {"(fork #3)", "(fork #3) (fork #1)"},
        {"Plan (fork #1)\n", "Plan (fork #1)\n (fork #1)"},
        {"Big (fork #99999999999999999999)", "Big (fork #99999999999999999999) (fork #1)"},
    };
    for (const auto& [title, forked] : cases) {
        Session s = Session::create(QString::fromUtf8(title));
        EXPECT_EQ(s.fork().title, QString::fromUtf8(forked)) << title;
    }
}

TEST_F(SessionRecordTest, ForkCopiesMessagesUnderNewIdsAndLeavesTheSourceAlone) {
    Session s = Session::create(QStringLiteral("Plan"));
    s.product = 7;
    s.currentAgentId = QStringLiteral("general");
    s.sandboxConfig = Json{{"k", 1}};
    s.isArchived = true;
    s.addMessage(messageOf(QStringLiteral("user")));
    s.addMessage(messageOf(QStringLiteral("assistant")));
    s.updateSummary();
    const Session before = s;
    framework::Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    const Session fork = s.fork();
    EXPECT_NE(fork.id, s.id);
    EXPECT_EQ(fork.parentId, s.id);
    EXPECT_EQ(fork.createdAt, QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    EXPECT_FALSE(fork.isArchived);
    EXPECT_FALSE(fork.summary);
    EXPECT_EQ(fork.product, 7);
    EXPECT_EQ(fork.currentAgentId, QStringLiteral("general"));
    EXPECT_EQ(fork.sandboxConfig, s.sandboxConfig);
    ASSERT_EQ(fork.messages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(fork.messages[i].id, s.messages[i].id);
        SessionMessage same = fork.messages[i];
        same.id = s.messages[i].id;
        EXPECT_EQ(same, s.messages[i]);
    }
    EXPECT_EQ(s.messages, before.messages);
    EXPECT_EQ(s.summary, before.summary);
}

TEST_F(SessionRecordTest, SummaryCountsRolesAndSystemOnlyInTheTotal) {
    Session s = Session::create();
    for (const char* role : {"user", "user", "user", "assistant", "assistant", "tool", "system"}) {
        s.messages.append(messageOf(QString::fromUtf8(role)));
    }
    s.updateSummary();
    EXPECT_EQ(*s.summary, (velmora::SessionSummary{7, 3, 2, 1}));
    EXPECT_EQ(s.summary->toString(),
              QStringLiteral("SessionSummary(messages: 7, user: 3, assistant: 2, tools: 1)"));
    EXPECT_EQ(velmora::SessionSummary::fromJson(s.summary->toJson()), *s.summary);
    EXPECT_THROW(velmora::SessionSummary::fromJson(Json{{"messageCount", 1}}),
                 framework::JsonTypeError);
    EXPECT_THROW(velmora::SessionSummary::fromJson(Json{{"messageCount", 1.0},
                                                        {"userMessageCount", 1},
                                                        {"assistantMessageCount", 1},
                                                        {"toolUseCount", 1}}),
                 framework::JsonTypeError);
}

TEST_F(SessionRecordTest, JsonFormsCarryWhatTheyMust) {
    SessionMessage bare = messageOf(QStringLiteral("user"));
    bare.toolCalls = QList<Json>{};
    bare.parts = QList<Json>{};
    bare.metadata = Json::object();
    bare.toolCallId = QString();
    bare.reasoningContent = QString();
    EXPECT_EQ(bare.toJson().dump(),
              R"({"id":"user-id","role":"user","content":"text of user",)"
              R"("timestamp":"2026-02-03T04:05:06.007","isStreaming":false})");
    SessionMessage full = bare;
    full.toolCalls = QList<Json>{Json{{"id", "c"}}};
    full.toolCallId = QStringLiteral("c");
    full.isThinking = true;
    full.metadata = Json{{"uiOnly", true}};
    EXPECT_EQ(
        full.toJson().dump(),
        R"({"id":"user-id","role":"user","content":"text of user",)"
        R"("timestamp":"2026-02-03T04:05:06.007","isStreaming":false,)"
        R"("toolCalls":[{"id":"c"}],"toolCallId":"c","isThinking":true,"metadata":{"uiOnly":true}})");
    full.content = QString(60, QLatin1Char('x'));
    EXPECT_EQ(full.toString(), QStringLiteral("SessionMessage(id: user-id, role: user, content: ") +
                                   QString(50, QLatin1Char('x')) + QStringLiteral("...)"));

    Session s = Session::create(QStringLiteral("T"));
    s.messages.append(full);
    const Json j = s.toJson();
    QList<QString> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys, (QList<QString>{"id", "title", "createdAt", "updatedAt", "parentId", "messages",
                                    "isArchived", "summary", "product", "twinId", "userId",
                                    "workspacePath", "currentAgentId", "currentModelId",
                                    "sandboxConfig", "toolExecutionHistory", "toolCallHistory"}));
    EXPECT_EQ(j["createdAt"], "2026-03-01T09:15:02.250");
    EXPECT_TRUE(j["summary"].is_null());
    EXPECT_EQ(s.toString(),
              QStringLiteral("Session(id: ") + s.id + QStringLiteral(", title: T, messages: 1)"));
}

}  // namespace
