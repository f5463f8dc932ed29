#include "framework/data/network/wss/gate_net.h"

#include <gtest/gtest.h>

#include "gateway_fixture.h"

namespace {

using framework::Json;
using gateway_testing::GatewayTest;
using testing_support::runTask;
using testing_support::waitUntil;

using GateNetTest = GatewayTest;

TEST_F(GateNetTest, VerifySendsTheStoredSessionAndLogsItWithoutTheToken) {
    connectVerified();
    const devserver::ClientFrame verify = framesWithCmd(1001).first();
    EXPECT_EQ(verify.node, 1);
    EXPECT_EQ(verify.nodeIp, 0);
    EXPECT_EQ(body(verify), (Json{{"userId", account},
                                  {"token", token},
                                  {"platform", 5},
                                  {"appCode", "morvanet_research_desktop"},
                                  {"appId", 101}}));
    EXPECT_EQ(logRecords(framework::SlsEvent::gate),
              QStringList{QStringLiteral(R"({"node":1,"cmd":1001,"userId":%1,"platform":5,)"
                                         R"("appCode":"morvanet_research_desktop","appId":101})")
                              .arg(account)});
}

TEST_F(GateNetTest, HeartbeatCountsOnAcrossReconnects) {
    connectVerified();
    ASSERT_TRUE(waitForFrame(1002, 3));
    runTask(framework::NetworkModule::reconnect());
    ASSERT_TRUE(waitUntil([&] { return count("onAuthSuccess") == 2; }));
    const int countAfterReconnect = gate->heartbeatCount();
    ASSERT_TRUE(waitUntil([&] { return gate->heartbeatCount() >= countAfterReconnect + 2; }));

    QStringList beats;
    for (const auto& frame : framesWithCmd(1002)) beats.append(QString::fromUtf8(frame.payload));
    // one timer: 0, 1, 2, ... with no second start at 0
    EXPECT_EQ(beats.count("0"), 1);
    for (qsizetype i = 1; i < beats.size(); ++i) {
        EXPECT_GT(beats[i].toInt(), beats[i - 1].toInt()) << beats.join(',').toStdString();
    }
}

TEST_F(GateNetTest, HeartbeatDoesNotStartWhileClosed) {
    gate->startHeartbeat();
    socketClient->connect();
    ASSERT_TRUE(waitForFrame(1002, 2));
    EXPECT_EQ(QString::fromUtf8(framesWithCmd(1002).first().payload), "0");
}

// A gateway that keeps its socket open and stops answering is taken as closed after two
// heartbeat periods without a word; one that answers stays open.
TEST_F(GateNetTest, HeartbeatsLeftUnansweredForTwoPeriodsCloseTheConnection) {
    connectVerified();
    const int beatsBefore = int(framesWithCmd(1002).size());
    ASSERT_TRUE(waitForFrame(1002, beatsBefore + 4));
    EXPECT_EQ(count("onSocketClose"), 0);
    EXPECT_FALSE(framework::NetworkModule::isClosed());

    server->gateway().addHandler(1002,
                                 [](devserver::GatewaySession&, const devserver::ClientFrame&) {});
    ASSERT_TRUE(waitUntil([&] { return count("onSocketClose") == 1; }));
    EXPECT_TRUE(framework::NetworkModule::isClosed());
    EXPECT_FALSE(framework::NetworkModule::isCrowded());
    EXPECT_TRUE(log.containsAt(QtWarningMsg, "heartbeats unanswered"));
    EXPECT_EQ(count("onSocketError"), 0);
}

}  // namespace
