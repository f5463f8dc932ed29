#include "devserver/gateway/gateway_handlers.h"

#include <gtest/gtest.h>

#include <QWebSocket>

#include "devserver/endpoints/json_record_store.h"
#include "framework/core/json/json.h"
#include "framework/data/network/gateway_protocol.h"
#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using devserver::ServerFrame;
using framework::Json;
using testing_support::waitUntil;

QByteArray clientFrame(int node, int nodeIp, int cmd, const QByteArray& payload) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << qint8(node) << qint32(nodeIp) << qint32(cmd) << qint8(1) << qint32(payload.size());
    return out + payload;
}

class GatewayHandlersTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        account = server->database().demoAccountId();
        token = server->database().issueToken(account);
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray& m) { messages.append(m); });
        socket.open(QUrl(server->gatewayUrl()));
        ASSERT_TRUE(waitUntil([&] { return messages.size() == 1; })) << "no greeting arrived";
    }

    // Sends a command and returns the gateway's answer (empty when none came).
    QByteArray exchange(int node, int cmd, const Json& body) {
        const qsizetype before = messages.size();
        socket.sendBinaryMessage(clientFrame(node, 0, cmd, framework::json::dumpUtf8(body)));
        // a heartbeat behind the command tells "no answer" from "not yet answered"
        socket.sendBinaryMessage(clientFrame(1, 0, 1002, "0"));
        EXPECT_TRUE(waitUntil([&] {
            return !messages.isEmpty() && messages.size() > before &&
                   messages.last().mid(4, 4) == QByteArray::fromHex("000003EA");
        }));
        return messages.size() - before == 2 ? messages.at(before) : QByteArray();
    }

    // Sends a chat command and returns the JSON payloads of every frame the gateway answered
    // with before the heartbeat behind it.
    QList<Json> chatAnswers(int cmd, Json body) {
        body["token"] = token.toStdString();
        const qsizetype before = messages.size();
        socket.sendBinaryMessage(clientFrame(11, 0, cmd, framework::json::dumpUtf8(body)));
        socket.sendBinaryMessage(clientFrame(1, 0, 1002, "0"));
        EXPECT_TRUE(waitUntil([&] {
            return messages.size() > before &&
                   messages.last().mid(4, 4) == QByteArray::fromHex("000003EA");
        }));
        QList<Json> out;
        for (qsizetype i = before; i + 1 < messages.size(); ++i) {
            if (auto j = framework::json::tryParse(messages[i].mid(24))) out.append(*j);
        }
        return out;
    }

    QByteArray verify(qint64 userId, const QString& withToken) {
        return exchange(1, 1001, Json{{"userId", userId}, {"token", withToken}, {"platform", 5}});
    }

    qint64 account = -1;
    QString token;
    QWebSocket socket;
    QList<QByteArray> messages;
};

TEST_F(GatewayHandlersTest, VerifyAcceptsOnlyTheTokenIssuedToTheAccount) {
    const qint64 other =
        server->database().addAccount("13900000001", "secret-1", 1, 200, QStringLiteral("x"));
    EXPECT_EQ(verify(account, "not-issued"),
              QByteArray::fromHex("00000001 000003E9 00000000 00000191"));
    EXPECT_EQ(verify(other, token), QByteArray::fromHex("00000001 000003E9 00000000 00000191"));
    EXPECT_EQ(verify(account, token),
              QByteArray::fromHex("00000001 000003E9 00000000 00000000 00000001 00000002 7B7D"));
}

TEST_F(GatewayHandlersTest, HeartbeatIsAnsweredBeforeVerify) {
    socket.sendBinaryMessage(clientFrame(1, 0, 1002, "0"));
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages.last(),
              QByteArray::fromHex("00000001 000003EA 00000000 00000000 00000001 00000001 30"));
}

TEST_F(GatewayHandlersTest, ChatCommandsNeedTheVerifiedAccountsToken) {
    const Json join{{"tableType", 1}, {"tplId", 3}, {"chatId", -1}, {"token", token}};
    EXPECT_EQ(exchange(11, 11110, join),
              QByteArray::fromHex("0000000B 00002B66 00000000 00000191"));

    ASSERT_FALSE(verify(account, token).isEmpty());
    EXPECT_EQ(exchange(11, 11110, join),
              QByteArray::fromHex("0000000B 00002B67 00000007 00000000 00000001 0000000C") +
                  R"({"chatId":1})");
    for (const int cmd : {11121, 11126, 11198, 11190}) {
        EXPECT_TRUE(exchange(11, cmd, Json{{"chatId", -1}, {"token", token}}).isEmpty()) << cmd;
        EXPECT_FALSE(exchange(11, cmd, Json{{"chatId", -1}, {"token", "foreign"}}).isEmpty())
            << cmd;
    }
    EXPECT_TRUE(exchange(12, 12110, Json{{"tableType", 28}, {"token", token}}).isEmpty());
}

TEST_F(GatewayHandlersTest, TheDialogueRoomAnswersWithModelsPromptsAndEditedDialogues) {
    ASSERT_FALSE(verify(account, token).isEmpty());
    const QList<Json> joined =
        chatAnswers(11110, {{"tableType", 25}, {"tplId", -1}, {"modeType", 1}, {"chatId", -1}});
    ASSERT_EQ(joined.size(), 4);
    const qint64 chatId = joined[0]["chatId"].get<qint64>();
    EXPECT_EQ(joined[1]["chatId"], chatId) << "the table info names the room";
    EXPECT_EQ(joined[2]["type"], 220);
    EXPECT_EQ(joined[2]["models"], Json::array({"m-a", "m-b"}));
    EXPECT_EQ(joined[3]["type"], 514);
    const QString prompt = QString::fromStdString(joined[3]["systemPrompt"].get<std::string>());
    EXPECT_TRUE(prompt.contains("{age}") && prompt.contains("{gender}"));

    struct Case {
        const char* type;
        const char* text;
        int answers;
        int answerType;
    };
    const Case cases[] = {
        {"text_selection", "入睡困难", 1, 516}, {"temperature_update", "3", 1, 100},
        {"temperature_update", "abc", 1, 100},  {"temperature_update", "1.5", 0, 0},
        {"model_update", "m-a", 0, 0},          {"clear_context", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.text);
        const QList<Json> answers = chatAnswers(
            11121,
            {{"type", c.type}, {"text", c.text}, {"data", ""}, {"nodeId", -1}, {"chatId", -1}});
        ASSERT_EQ(answers.size(), c.answers);
        if (c.answers) {
            EXPECT_EQ(answers[0]["type"], c.answerType);
        }
    }
    const QList<Json> edit = chatAnswers(
        11121, {{"type", "text_selection"}, {"text", "早醒"}, {"nodeId", -1}, {"chatId", -1}});
    ASSERT_EQ(edit.size(), 1);
    EXPECT_EQ(edit[0]["messages"].size(), 3u);
}

TEST_F(GatewayHandlersTest, TheModelRoomAsksForAQuestionAndStreamsItsAnswerUnderOneId) {
    ASSERT_FALSE(verify(account, token).isEmpty());
    const QList<Json> joined =
        chatAnswers(11110, {{"tableType", 14}, {"tplId", 7}, {"modeType", 4}});
    ASSERT_EQ(joined.size(), 4);
    EXPECT_EQ(joined.back()["type"], 203) << "a typed question opens the view's input bar";
    EXPECT_EQ(joined.back()["info"]["supports"], Json::array({1}));
    const QList<Json> answers = chatAnswers(
        11121, {{"type", "text_input"}, {"text", "失眠怎么办"}, {"nodeId", -1}, {"chatId", -1}});
    // The view shows the question as it sends it, so only the answer comes back, on the
    // stream command the view reads pieces from.
    ASSERT_EQ(answers.size(), 3);
    const qsizetype first = messages.size() - 1 - answers.size();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(answers[i]["type"], 132);
        EXPECT_EQ(answers[i]["id"], answers[0]["id"]);
        EXPECT_EQ(answers[i]["isStop"], i == 2);
        EXPECT_EQ(
            messages[first + i].mid(4, 4).toHex(),
            QByteArray::number(framework::gateway::kStreamTextCmd, 16).rightJustified(8, '0'));
    }
}

TEST_F(GatewayHandlersTest, AComparisonBuildReportsItsModelsOneFailingAfterAnotherNodesFrame) {
    ASSERT_FALSE(verify(account, token).isEmpty());
    const Json build{{"contentType", nullptr}, {"tableId", 1001},    {"targetNodeId", 7},
                     {"systemPrompt", "p"},    {"temperature", 1.0}, {"models", {"m-a", "m-c"}}};
    const qsizetype before = messages.size();
    socket.sendBinaryMessage(clientFrame(
        12, 0, 12110,
        framework::json::dumpUtf8(Json{{"tableType", 28},
                                       {"data", framework::json::dump(build).toStdString()},
                                       {"token", token.toStdString()}})));
    ASSERT_TRUE(waitUntil([&] { return messages.size() - before == 3; }));
    QList<Json> frames;
    for (qsizetype i = before; i < messages.size(); ++i) {
        frames.append(*framework::json::tryParse(messages[i].mid(24)));
    }
    EXPECT_NE(frames[0]["nodeId"], 7) << "another node first";
    EXPECT_EQ(frames[2]["nodeId"], 7);
    EXPECT_EQ(frames[2]["success"], 1);
    EXPECT_EQ(frames[2]["fail"], 1);
    EXPECT_EQ(frames[2]["total"], 2);
}

TEST_F(GatewayHandlersTest, TriggerRecordingScoresTheNamedAdmissionWithoutARoom) {
    ASSERT_FALSE(verify(account, token).isEmpty());
    const auto automatics = [this] {
        return devserver::JsonRecordStore(server->database(), QStringLiteral("review_scoring_auto"))
            .all()
            .size();
    };
    const qsizetype before = automatics();
    for (const char* data :
         {"{contentType: null, tableId: 1001, tableType: 12}",
          "{contentType: null, tableId: 1001, tableType: 15}", "{tableId: x}", "not a map"}) {
        SCOPED_TRACE(data);
        EXPECT_TRUE(chatAnswers(11121, {{"type", "trigger_recording"},
                                        {"text", ""},
                                        {"data", data},
                                        {"nodeId", -1},
                                        {"chatId", -1}})
                        .isEmpty());
    }
    EXPECT_EQ(automatics(), before + 2) << "the complaint and the present history, once";
}

}  // namespace
