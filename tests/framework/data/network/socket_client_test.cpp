#include "framework/data/network/socket_client.h"

#include <gtest/gtest.h>

#include "wss/gateway_fixture.h"

namespace {

using gateway_testing::GatewayTest;
using testing_support::waitUntil;

using SocketClientTest = GatewayTest;

TEST_F(SocketClientTest, FramesTextForTheNode) {
    connectVerified();
    socketClient->sendText(11, std::nullopt, 11198, "{}");
    EXPECT_EQ(socketClient->lastBody(),
              QByteArray::fromHex("0B 00000001 00002BBE 01 00000002 7B7D"));
    ASSERT_TRUE(waitForFrame(11198));
    const devserver::ClientFrame frame = framesWithCmd(11198).first();
    EXPECT_EQ(frame.node, 11);
    EXPECT_EQ(frame.nodeIp, 1);
    EXPECT_EQ(frame.payload, "{}");
    EXPECT_TRUE(log.containsAt(QtInfoMsg, ">>>>>>>>>>>>>node:11, nodeIP:1, cmd:11198, 2 chars"));
    EXPECT_TRUE(log.containsAt(QtDebugMsg, ">>>>>>>>>>>>>node:11, nodeIP:1, cmd:11198, msg:{}"));
}

TEST_F(SocketClientTest, SendingWhileClosedDropsTheFrameWithAWarning) {
    socketClient->sendText(11, 4, 11198, "{}");
    EXPECT_TRUE(socketClient->lastBody().isEmpty());
    EXPECT_TRUE(log.containsAt(QtWarningMsg,
                               ">>>>>>>> socket is closed, node:11, nodeIP:4, cmd:11198 >>>>>>>>"));
    EXPECT_EQ(count("reconnected"), 0);
}

TEST_F(SocketClientTest, NoLogLineCarriesTheToken) {
    connectVerified();
    socketClient->sendText(11, 7, 11121, QStringLiteral(R"({"type":"a","token":"%1"})").arg(token));
    server->gateway().pushFrame(devserver::ServerFrame{
        11, 11200, 0, 0, 1, QStringLiteral(R"({"token":"%1"})").arg(token).toUtf8()});
    ASSERT_TRUE(waitUntil([&] { return count("onSocketMsg_11") == 1; }));
    EXPECT_TRUE(log.containsAt(QtDebugMsg, R"(cmd:1001, msg:{"userId":)"));
    EXPECT_TRUE(log.contains(R"("token":"***")"));
    for (const auto& line : log.lines)
        EXPECT_FALSE(line.second.contains(token)) << line.second.toStdString();
}

TEST_F(SocketClientTest, OnlyEveryFifthHeartbeatIsLogged) {
    connectVerified();
    ASSERT_TRUE(waitUntil([&] { return gate->heartbeatCount() >= 6; }));
    EXPECT_TRUE(log.containsAt(QtInfoMsg, ">>>>>>>>>>>>>heartbeat 5 >>>>>>>>>>>>>"));
    EXPECT_FALSE(log.contains(">>>>>>>>>>>>>heartbeat 4"));
    EXPECT_FALSE(log.contains("cmd:1002"));
}

}  // namespace
