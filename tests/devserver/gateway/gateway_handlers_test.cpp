#include "devserver/gateway/gateway_handlers.h"

#include <gtest/gtest.h>

#include <QWebSocket>

#include "framework/core/json/json.h"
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
        server->database().addAccount("13600000001", "secret-1", 1, 200, QStringLiteral("x"));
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

}  // namespace
