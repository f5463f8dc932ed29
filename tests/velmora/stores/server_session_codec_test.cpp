#include "velmora/stores/server_session_codec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/log_capture.h"
#include "support/nested_json.h"
#include "support/print_to.h"
#include "support/temp_dir_fixture.h"

namespace {

using framework::Json;
using velmora::ServerSessionCodec;
using velmora::Session;
using velmora::SessionMessage;

SessionMessage message(const QString& id, const QString& role, const QString& content, qint64 ts) {
    SessionMessage m;
    m.id = id;
    m.role = role;
    m.content = content;
    m.timestamp = QDateTime::fromMSecsSinceEpoch(ts);
    return m;
}

Session conversation() {
    Session s;
    s.id = QStringLiteral("s-1");
    s.title = QStringLiteral("随访");
    s.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000);
    s.product = 2;
    s.workspacePath = QStringLiteral("/ws");
    s.currentModelId = QStringLiteral("qwen-plus");
    s.messages = {message("m0", "system", "sys", 1), message("m1", "user", "问", 2),
                  message("m2", "tool", "{}", 3), message("m3", "assistant", "答", 4)};
    s.messages[1].metadata = Json{{"k", 1}};
    s.messages[3].parts = QList<Json>{Json{{"type", "text"}}};
    s.messages[3].reasoningContent = QStringLiteral("想");
    s.messages[3].isStreaming = true;
    return s;
}

TEST(ServerSessionCodecTest, WritesOnlyTheConversationInTheFixedKeyOrder) {
    Session s = conversation();
    s.sandboxConfig = Json{{"murnId", "17"}, {"deviceId", ""}};
    EXPECT_EQ(ServerSessionCodec::promptsText(s),
              R"([{"role":"user","content":"问"},{"role":"assistant","content":"答"}])");
    EXPECT_EQ(
        framework::json::dump(ServerSessionCodec::detailDocument(s, 43)),
        R"({"uuid":"s-1","product":2,"workspacePath":"/ws","currentAgentId":null,)"
        R"("currentModelId":"qwen-plus","messageIds":[{"id":"m1","ts":2},{"id":"m3","ts":4}],)"
        R"("messageState":[{"metadata":{"k":1}},{"parts":[{"type":"text"}],)"
        R"("reasoningContent":"想","isStreaming":true}],)"
        R"("sandboxConfig":{"murnId":"17","deviceId":""},"bizType":"murn","murnId":"17"})");
    EXPECT_EQ(framework::json::dump(ServerSessionCodec::detailDocument(s, 29)).indexOf("bizType"),
              -1);

    const models::UserSession record = ServerSessionCodec::toUserSession(s, 43, std::nullopt);
    EXPECT_EQ(record.uuid, "s-1");
    EXPECT_EQ(record.keyId, 17);
    EXPECT_EQ(record.message, "答");
    EXPECT_EQ(record.model, "qwen-plus");
    EXPECT_EQ(record.createTime, 1700000000000);
    s.title.clear();
    EXPECT_EQ(ServerSessionCodec::toUserSession(s, 43, 5).title, "未命名对话");
}

TEST(ServerSessionCodecTest, CutsLongPromptsAndTheFinalMessage) {
    Session s = conversation();
    s.messages[1].content = QString(8001, u'x');
    s.messages[3].content = QString(501, u'y');
    const Json prompts = framework::json::parse(ServerSessionCodec::promptsText(s));
    EXPECT_EQ(QString::fromStdString(prompts[0]["content"].get<std::string>()),
              QString(8000, u'x') + "...");
    EXPECT_EQ(ServerSessionCodec::finalMessage(s), QString(500, u'y') + "...");
    s.messages.removeLast();
    EXPECT_EQ(ServerSessionCodec::finalMessage(s), "");
}

TEST(ServerSessionCodecTest, ResolvesTheKeyId) {
    const struct {
        const char* name;
        std::optional<Json> config;
        std::optional<qint64> explicitKeyId;
        int tableType;
        qint64 expected;
    } cases[] = {
        {"explicit wins", Json{{"murnId", "17"}}, 9, 43, 9},
        {"murn id text", Json{{"murnId", "17"}}, std::nullopt, 43, 17},
        {"murn id number", Json{{"murnId", 18}}, std::nullopt, 43, 18},
        {"zero text", Json{{"murnId", "0"}}, std::nullopt, 43, 0},
        {"no number", Json{{"murnId", "abc"}}, std::nullopt, 43, 0},
        {"explicit zero kept", Json{{"murnId", "abc"}}, -3, 43, -3},
        {"other table ignores the config", Json{{"murnId", "17"}}, std::nullopt, 29, 0},
        {"no config", std::nullopt, std::nullopt, 43, 0},
    };
    for (const auto& c : cases) {
        Session s = conversation();
        s.sandboxConfig = c.config;
        EXPECT_EQ(ServerSessionCodec::resolveKeyId(s, c.explicitKeyId, c.tableType), c.expected)
            << c.name;
    }
}

TEST(ServerSessionCodecTest, ReadsARecordBackIntoTheSession) {
    const Session original = conversation();
    models::UserSession record = ServerSessionCodec::toUserSession(original, 43, 1);
    record.userId = 7;
    record.twinId = -1;
    const Session restored = ServerSessionCodec::toSession(record, QStringLiteral("s-1"));
    ASSERT_EQ(restored.messages.size(), 2);
    EXPECT_EQ(restored.messages[0], original.messages[1]);
    EXPECT_EQ(restored.messages[1], original.messages[3]);
    EXPECT_EQ(restored.product, 2);
    EXPECT_EQ(restored.userId, 7);
    EXPECT_EQ(restored.workspacePath, "/ws");
    EXPECT_EQ(restored.currentModelId, "qwen-plus");
    EXPECT_EQ(restored.sandboxConfig, (Json{{"bizType", "murn"}})) << "from the top level";

    // Without message ids: base time, "_" and the index; i seconds after the base.
    record.detail = QStringLiteral(R"({"sandboxConfig":[1],"bizType":"care","murnId":""})");
    const Session bare = ServerSessionCodec::toSession(record, QStringLiteral("s-1"));
    ASSERT_EQ(bare.messages.size(), 2);
    EXPECT_EQ(bare.messages[1].id, "1700000000000_1");
    EXPECT_EQ(bare.messages[1].timestamp.toMSecsSinceEpoch(), 1700000001000);
    EXPECT_EQ(bare.sandboxConfig, (Json{{"bizType", "care"}}));

    testing_support::LogCapture log;
    record.prompts = QStringLiteral("not json [");
    EXPECT_TRUE(ServerSessionCodec::toSession(record, "s-1").messages.isEmpty());
    EXPECT_TRUE(log.contains("Failed to decode session messages: "));
    for (const char* detail : {R"({"product":"2"})", R"({"workspacePath":3})",
                               R"({"currentAgentId":[]})", R"({"bizType":1})"}) {
        record.detail = QString::fromLatin1(detail);
        EXPECT_THROW(ServerSessionCodec::toSession(record, "s-1"), framework::JsonDecodeError)
            << detail;
    }
}

// The detail keeps a message's metadata, parts and tool calls three levels down: a member that
// the reader takes back from there comes back whole; one level deeper is left out of the copy
// (and logged), and the rest of the chat comes back.
TEST(ServerSessionCodecTest, AMemberTooDeepForTheDetailIsLeftOutAndItsSiblingsComeBack) {
    const int deepest = velmora::kMessageFieldNesting - 1;
    struct Case {
        const char* name;
        int levels;
        bool kept;
    };
    const Case cases[] = {{"deepest read back", deepest, true}, {"one past", deepest + 1, false}};
    for (const Case& c : cases) {
        Session s = conversation();
        s.currentAgentId = QStringLiteral("agent-7");
        const Json deep = testing_support::nestedObjects(c.levels);
        s.messages[1].metadata = Json{{"k", 1}, {"deep", deep}};
        s.messages[3].parts = QList<Json>{Json{{"type", "text"}}, deep};
        s.messages[3].toolCalls = QList<Json>{deep, Json{{"id", "call_1"}}};
        testing_support::LogCapture log;
        const models::UserSession record = ServerSessionCodec::toUserSession(s, 43, 1);
        const Session restored = ServerSessionCodec::toSession(record, QStringLiteral("s-1"));

        ASSERT_EQ(restored.messages.size(), 2) << c.name;
        const SessionMessage& user = restored.messages[0];
        const SessionMessage& answer = restored.messages[1];
        ASSERT_TRUE(user.metadata) << c.name;
        EXPECT_EQ(user.metadata->value("k", 0), 1) << c.name;
        EXPECT_EQ(user.metadata->contains("deep"), c.kept) << c.name;
        ASSERT_TRUE(answer.parts && answer.toolCalls) << c.name;
        EXPECT_EQ(answer.parts->size(), c.kept ? 2 : 1) << c.name;
        EXPECT_EQ(answer.parts->first(), (Json{{"type", "text"}})) << c.name;
        EXPECT_EQ(answer.toolCalls->last(), (Json{{"id", "call_1"}})) << c.name;
        EXPECT_EQ(answer.toolCalls->size(), c.kept ? 2 : 1) << c.name;
        EXPECT_EQ(answer.reasoningContent, QStringLiteral("想")) << c.name;
        EXPECT_EQ(restored.currentAgentId, QStringLiteral("agent-7")) << c.name;
        EXPECT_EQ(restored.currentModelId, QStringLiteral("qwen-plus")) << c.name;
        if (c.kept) {
            EXPECT_EQ(restored.messages[0], s.messages[1]) << c.name;
            EXPECT_EQ(restored.messages[1], s.messages[3]) << c.name;
        } else {
            EXPECT_TRUE(log.contains(QStringLiteral(
                "Left out of the server copy of message m1: metadata key \"deep\" nested deeper "
                "than 64 levels")));
            EXPECT_TRUE(log.contains(QStringLiteral("message m3: parts entry 1")));
        }
    }
}

class ServerSessionConfinementTest : public testing_support::TempDirTest {};

TEST_F(ServerSessionConfinementTest, KeepsOnlyPathsThatStayInsideTheAccountDirectory) {
    const QString account = path("accounts/7");
    ASSERT_TRUE(QDir().mkpath(account + "/files"));
    ASSERT_TRUE(QDir().mkpath(path("elsewhere")));
    ASSERT_TRUE(QFile::link(path("elsewhere"), account + "/files/out"));
    const QString inside = account + "/files/a.pdf";
    Session s = conversation();
    s.workspacePath = account + "/../elsewhere";
    s.messages[1].metadata =
        Json{{"attachments",
              Json::array({Json{{"localPath", inside.toStdString()},
                                {"sourcePath", (account + "/files/out/b.pdf").toStdString()},
                                {"thumbnailPath", "relative.png"}}})},
             {"careMurnInput",
              {{"attachments", Json::array({Json{{"localPath", "/etc/passwd"}, {"name", "x"}}})}}}};
    testing_support::LogCapture log;
    ServerSessionCodec::confineToAccount(s, account);
    EXPECT_EQ(s.workspacePath, std::nullopt);
    EXPECT_EQ((*s.messages[1].metadata)["attachments"],
              Json::array({Json{{"localPath", inside.toStdString()}}}));
    EXPECT_EQ((*s.messages[1].metadata)["careMurnInput"]["attachments"],
              Json::array({Json{{"name", "x"}}}));
    EXPECT_TRUE(log.contains("Dropped a restored workspace path outside the account directory"));

    s.workspacePath = account + "/workspace";
    ServerSessionCodec::confineToAccount(s, account);
    EXPECT_EQ(s.workspacePath, account + "/workspace") << "a folder not made yet stays";
}

}  // namespace
