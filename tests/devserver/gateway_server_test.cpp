#include <gtest/gtest.h>

#include <QWebSocket>

#include "devserver/fixtures/agent_run_fixtures.h"
#include "framework/core/json/json.h"
#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using devserver::ServerFrame;
using testing_support::waitUntil;

class GatewayServerTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray& m) { messages.append(m); });
        socket.open(QUrl(server->gatewayUrl()));
        ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); })) << "no greeting arrived";
    }

    QWebSocket socket;
    QList<QByteArray> messages;
};

TEST_F(GatewayServerTest, GreetsWithCommand1000) {
    EXPECT_EQ(messages.first(),
              QByteArray::fromHex("00000001 000003E8 00000000 00000000 00000001 00000002 7B7D"));
    EXPECT_EQ(server->gateway().connectionCount(), 1);
}

TEST_F(GatewayServerTest, DecodesClientFramesAndDispatchesByCommand) {
    QList<devserver::ClientFrame> handled;
    server->gateway().addHandler(
        1002, [&](devserver::GatewaySession& session, const devserver::ClientFrame& frame) {
            handled.append(frame);
            session.send(ServerFrame{1, 1002, 0, 0, 1, frame.payload});
        });
    socket.sendBinaryMessage(QByteArray::fromHex("01 00000001 000003EA 01 00000001") + "5");
    socket.sendBinaryMessage(QByteArray::fromHex("01 0000"));  // malformed: dropped
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 2; }));
    ASSERT_EQ(handled.size(), 1);
    EXPECT_EQ(handled.first().payload, QByteArray("5"));
    EXPECT_EQ(server->gateway().receivedFrames().size(), 1);
    EXPECT_EQ(messages.last(),
              QByteArray::fromHex("00000001 000003EA 00000000 00000000 00000001 00000001 35"));
}

TEST_F(GatewayServerTest, PushesErrorFramesAndClosesOnRequest) {
    server->gateway().pushFrame(ServerFrame{11, 11110, 0, 7});
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages.last(), QByteArray::fromHex("0000000B 00002B66 00000000 00000007"));

    bool closed = false;
    QObject::connect(&socket, &QWebSocket::disconnected, [&] { closed = true; });
    server->gateway().closeConnections();
    EXPECT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_EQ(server->gateway().connectionCount(), 0);
}

TEST_F(GatewayServerTest, PushesTheSeededAgentRunToAChatRoom) {
    const QList<ServerFrame> frames = devserver::agentRunFrames(QStringLiteral("clinical_run"), 42);
    ASSERT_GT(frames.size(), 2);
    for (const ServerFrame& frame : frames) server->gateway().pushFrame(frame);
    ASSERT_TRUE(waitUntil([&] { return messages.size() == frames.size() + 1; }));

    QList<qint64> types;
    for (qsizetype i = 1; i < messages.size(); ++i) {
        const QByteArray& message = messages[i];
        // node 11, card-message command 11133, the room's node address 7, no error, JSON
        ASSERT_TRUE(message.startsWith(
            QByteArray::fromHex("0000000B 00002B7D 00000007 00000000 00000001")));
        const framework::Json body = framework::json::parse(message.mid(24));
        EXPECT_EQ(body.at("chatId"), 42);
        EXPECT_EQ(body.at("id"), "agent-run-0001");
        types.append(body.at("type").get<qint64>());
    }
    EXPECT_EQ(types.first(), 545) << "the run comes before its events";
    EXPECT_EQ(types.count(544), types.size() - 1);
    EXPECT_THROW(devserver::agentRunFrames(QStringLiteral("no_such_run"), 1), std::runtime_error);
}

}  // namespace
