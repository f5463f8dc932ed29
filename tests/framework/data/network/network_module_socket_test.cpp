#include <gtest/gtest.h>

#include "../../data/network/wss/gateway_fixture.h"
#include "framework/data/network/network_module.h"

namespace {

using framework::Json;
using framework::NetworkModule;
using framework::SocketData;
using gateway_testing::GatewayTest;
using testing_support::runTask;
using testing_support::waitUntil;

class NetworkModuleSocketTest : public GatewayTest {
protected:
    // The events a frame causes: a marker frame behind it tells "nothing" from "not yet".
    QStringList eventsOf(const devserver::ServerFrame& frame) {
        events.clear();
        server->gateway().pushFrame(frame);
        server->gateway().pushFrame(devserver::ServerFrame{12, 1, 0, 0, 1, "1"});
        EXPECT_TRUE(waitUntil([&] { return count("onSocketMsg_12") > 0; }));
        QStringList names = eventNames();
        names.removeAll(QStringLiteral("onSocketMsg_1"));  // gate heartbeat replies
        names.removeLast();
        return names;
    }
    SocketData lastData(const QString& name) const {
        return eventsNamed(name).last().argument.value<SocketData>();
    }
};

TEST_F(NetworkModuleSocketTest, GreetingVerifiesAndStartsTheHeartbeat) {
    socketClient->connect();
    EXPECT_FALSE(NetworkModule::isClosed());
    ASSERT_TRUE(waitForFrame(1001));
    ASSERT_TRUE(waitForFrame(1002, 3));
    ASSERT_TRUE(waitUntil([&] { return count("onAuthSuccess") == 1; }));
    // the verify reply also goes out as a gate frame
    bool verifyReplyDispatched = false;
    for (const auto& e : eventsNamed("onSocketMsg_1")) {
        verifyReplyDispatched |=
            e.argument.value<SocketData>() == SocketData{1001, 1, Json::object()};
    }
    EXPECT_TRUE(verifyReplyDispatched);
    EXPECT_FALSE(NetworkModule::isCrowded());
}

TEST_F(NetworkModuleSocketTest, RefusedVerifyLogsOutAndRoutesToLogin) {
    storeSession(account, QStringLiteral("not-issued-by-the-gateway"));
    socketClient->connect();
    ASSERT_TRUE(waitUntil([&] { return count("routerGo") == 1; }));
    EXPECT_EQ(eventsNamed("routerGo").first().argument.toString(), "/login");
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(count("onAuthSuccess"), 0);
    EXPECT_EQ(count("onNodeError"), 0);
    EXPECT_TRUE(appStore->logs().contains(
        QStringLiteral("node:1, cmd:1001, nodeIP:0, error:%1").arg(devserver::kGatewayRefused)));
}

TEST_F(NetworkModuleSocketTest, FramesReachTheBusByNodeAndChat) {
    connectVerified();
    struct Case {
        const char* name;
        devserver::ServerFrame frame;
        QStringList expected;
    };
    const QByteArray chat5 = R"({"chatId":5,"msg":"hi"})";
    const Case cases[] = {
        {"chat frame: per-chat event first",
         {11, 11200, 7, 0, 1, chat5},
         {"onSocketMsg_11_5", "onSocketMsg_11"}},
        {"push frame per chat",
         {2, 300, 0, 0, 1, R"({"chatId":9})"},
         {"onSocketMsg_2_9", "onSocketMsg_2"}},
        {"other nodes: only the node event", {3, 11200, 0, 0, 1, chat5}, {"onSocketMsg_3"}},
        {"11152 is never per chat", {2, 11152, 0, 0, 1, R"({"chatId":9})"}, {"onSocketMsg_2"}},
        {"chat id 0", {11, 11200, 0, 0, 1, R"({"chatId":0})"}, {"onSocketMsg_11"}},
        {"chat id as text", {11, 11200, 0, 0, 1, R"({"chatId":"5"})"}, {"onSocketMsg_11"}},
        {"chat id beyond the integer range", {11, 11200, 0, 0, 1, R"({"chatId":1e300})"}, {}},
        {"zero-length payload", {11, 11200, 0, 0, 1, ""}, {}},
        {"payload of another type", {11, 11200, 0, 0, 2, chat5}, {}},
        {"offline, then the payload's events",
         {11, 160, 0, 0, 1, chat5},
         {"onOffline", "onSocketMsg_11_5", "onSocketMsg_11"}},
        {"toast", {2, 3126, 0, 0, 1, R"({"title":"已保存","icon":"ok"})"}, {"toast"}},
        {"node error", {11, 11110, 0, 7}, {"onNodeError"}},
    };
    for (const Case& c : cases) EXPECT_EQ(eventsOf(c.frame), c.expected) << c.name;
}

TEST_F(NetworkModuleSocketTest, PayloadsArriveDecoded) {
    connectVerified();
    eventsOf(devserver::ServerFrame{11, 11200, 0, 0, 1, R"({"chatId":5,"list":[1,2.5]})"});
    EXPECT_EQ(lastData("onSocketMsg_11_5"),
              (SocketData{11200, 1, Json{{"chatId", 5}, {"list", {1, 2.5}}}}));
    EXPECT_EQ(lastData("onSocketMsg_11"), lastData("onSocketMsg_11_5"));

    eventsOf(devserver::ServerFrame{11, 11200, 0, 0, 1, "not { json"});
    EXPECT_EQ(lastData("onSocketMsg_11"), (SocketData{11200, 1, Json("not { json")}));
    EXPECT_TRUE(log.contains("payload of node 11 cmd 11200 is not JSON; passed on as text"));
}

TEST_F(NetworkModuleSocketTest, ReceivedAndSentPayloadsAreLoggedWithoutTheirSecrets) {
    connectVerified();
    const QByteArray received =
        R"({"chatId":5,"user.token":"SECRET-1","data":{"api key":"SECRET-2",)"
        R"("refresh token":["SECRET-3"]},"header":"Bearer SECRET-4-0123456789abcdef"})";
    eventsOf(devserver::ServerFrame{11, 11200, 0, 0, 1, received});
    EXPECT_TRUE(log.contains(QStringLiteral("receive json str")));
    socketClient->sendText(11, std::nullopt, 11198,
                           R"({"user.token":"SECRET-5","note":"Authorization: Bearer SECRET-6"})");
    ASSERT_TRUE(waitForFrame(11198));
    EXPECT_TRUE(log.contains(QStringLiteral("cmd:11198")));
    for (const auto& line : log.lines) {
        EXPECT_FALSE(line.second.contains("SECRET")) << line.second.toStdString();
    }
}

TEST_F(NetworkModuleSocketTest, ToastFrameToastsItsTitle) {
    connectVerified();
    eventsOf(devserver::ServerFrame{2, 3126, 0, 0, 1, R"({"title":"已保存","icon":"ok"})"});
    EXPECT_EQ(eventsNamed("toast").last().argument.toString(), QStringLiteral("已保存"));
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("toast: 已保存")));

    // a toast without its keys is dropped with a log line
    EXPECT_EQ(eventsOf(devserver::ServerFrame{2, 3126, 0, 0, 1, R"({"icon":"ok"})"}),
              QStringList());
    EXPECT_TRUE(log.containsAt(QtWarningMsg, "gateway frame handling failed (non-fatal)"));
}

TEST_F(NetworkModuleSocketTest, NodeErrorIsReportedRemotely) {
    connectVerified();
    eventsOf(devserver::ServerFrame{11, 11110, 3, 7});
    EXPECT_TRUE(
        logRecords(framework::SlsEvent::wss).contains(QStringLiteral("节点异常，error: 7")));
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("node:11, cmd:11110, nodeIP:3, error:7")));
    EXPECT_EQ(logouts, 0);
}

TEST_F(NetworkModuleSocketTest, LongPayloadsArePrintedCut) {
    connectVerified();
    const QString text = QStringLiteral("answer ").repeated(6000).left(40000);
    eventsOf(devserver::ServerFrame{11, 11200, 0, 0, 1, "\"" + text.toUtf8() + "\""});
    const QString prefix = QStringLiteral("[11][11200]receive json str: len=40002 json=");
    bool found = false;
    for (const auto& line : log.lines) {
        if (!line.second.startsWith(prefix)) continue;
        found = true;
        EXPECT_EQ(line.second.mid(prefix.size()), text.left(800));
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(lastData("onSocketMsg_11").data, Json(text));
}

TEST_F(NetworkModuleSocketTest, MalformedMessagesAreDroppedWithALogLine) {
    connectVerified();
    events.clear();
    for (const char* hex : {"", "00000001 000003E8 0000", "0000000B 00002B60 00000000 00000000",
                            "0000000B 00002B60 00000000 00000000 00000001 00000010 7B7D",
                            "0000000B 00002B60 00000000 00000000 00000001 FFFFFFFF"}) {
        NetworkModule::onMessage(QByteArray::fromHex(hex));
    }
    EXPECT_TRUE(eventNames().isEmpty());
    EXPECT_TRUE(log.containsAt(QtWarningMsg,
                               "dropped a gateway message: gateway frame length 16 "
                               "runs past the end"));
    EXPECT_TRUE(log.containsAt(QtWarningMsg, "negative length"));
    EXPECT_FALSE(NetworkModule::isClosed());
}

TEST_F(NetworkModuleSocketTest, PushOutClosesAndMarksCrowded) {
    connectVerified();
    server->gateway().pushFrame(devserver::ServerFrame{2, 161});
    ASSERT_TRUE(waitUntil([&] { return count("onCrowded") == 1; }));
    EXPECT_TRUE(NetworkModule::isClosed());
    EXPECT_TRUE(NetworkModule::isCrowded());
    EXPECT_TRUE(logRecords(framework::SlsEvent::wss).contains(QStringLiteral("被踢下线")));

    // a frame still arriving on the old connection does not reopen it
    server->gateway().pushFrame(devserver::ServerFrame{1, 1002, 0, 0, 1, "7"});
    ASSERT_TRUE(waitUntil([&] { return count("onSocketMsg_1") >= 1; }));
    EXPECT_TRUE(NetworkModule::isClosed());

    // a verify on a new connection lifts it
    runTask(NetworkModule::reconnect());
    ASSERT_TRUE(waitUntil([&] { return count("onAuthSuccess") == 2; }));
    EXPECT_FALSE(NetworkModule::isCrowded());
    EXPECT_FALSE(NetworkModule::isClosed());
}

TEST_F(NetworkModuleSocketTest, ServerCloseIsReported) {
    connectVerified();
    server->gateway().closeConnections();
    ASSERT_TRUE(waitUntil([&] { return count("onSocketClose") == 1; }));
    EXPECT_TRUE(NetworkModule::isClosed());
    EXPECT_EQ(count("onSocketError"), 0);
    EXPECT_TRUE(
        logRecords(framework::SlsEvent::wss).contains(QStringLiteral("wss关闭，code: 1001")));
}

TEST_F(NetworkModuleSocketTest, UnreachableGatewayIsAChannelError) {
    framework::Config::wssUrl = QStringLiteral("ws://127.0.0.1:1/websocket");
    socketClient->connect();
    ASSERT_TRUE(waitUntil([&] { return count("onSocketError") == 1; }));
    EXPECT_TRUE(NetworkModule::isClosed());
    EXPECT_EQ(count("onSocketClose"), 0);
    EXPECT_EQ(logRecords(framework::SlsEvent::wss).filter("wss错误，error: ").size(), 1);
}

TEST_F(NetworkModuleSocketTest, ReconnectGreetsAgainAndRunsTheCallbackAfterVerify) {
    connectVerified();
    int callbackRuns = 0;
    auto reconnect = NetworkModule::reconnect([&] { ++callbackRuns; });
    // while the old connection is going, frames are dropped visibly
    socketClient->sendText(11, std::nullopt, 11198, "{}");
    EXPECT_TRUE(log.containsAt(QtWarningMsg, "the gateway connection is not open"));
    runTask(std::move(reconnect));
    ASSERT_TRUE(waitUntil([&] { return callbackRuns == 1 && count("onAuthSuccess") == 2; }));
    EXPECT_EQ(framesWithCmd(1001).size(), 2);
    EXPECT_TRUE(logRecords(framework::SlsEvent::wss).contains(QStringLiteral("wss重新连接")));
    ASSERT_TRUE(waitUntil([&] { return server->gateway().connectionCount() == 1; }));

    // the callback runs at every verify success until a reconnect replaces it
    runTask(NetworkModule::reconnect());
    ASSERT_TRUE(waitUntil([&] { return count("onAuthSuccess") == 3; }));
    EXPECT_EQ(callbackRuns, 1);
}

TEST_F(NetworkModuleSocketTest, CloseEndsTheServiceForGood) {
    connectVerified();
    NetworkModule::close();
    EXPECT_TRUE(NetworkModule::isClosed());
    ASSERT_TRUE(waitUntil([&] { return server->gateway().connectionCount() == 0; }));
    runTask(NetworkModule::reconnect());
    EXPECT_TRUE(NetworkModule::isClosed());
    EXPECT_EQ(count("onSocketClose"), 0);
    EXPECT_TRUE(log.containsAt(QtWarningMsg, "reconnect ignored"));

    // a close while a reconnect waits keeps the service ended
    socketClient->connect();
    ASSERT_TRUE(waitUntil([&] { return count("onAuthSuccess") == 2; }));
    auto reconnect = NetworkModule::reconnect();
    NetworkModule::close();
    EXPECT_TRUE(reconnect.isReady()) << "the close ends the reconnect's wait at once";
    runTask(std::move(reconnect));
    EXPECT_TRUE(NetworkModule::isClosed());
    ASSERT_TRUE(waitUntil([&] { return server->gateway().connectionCount() == 0; }));
}

using NodeCommandTest = GatewayTest;

// A node command sent while a new connection opens waits for that connection's verify: the
// gateway refuses it before then.
TEST_F(NodeCommandTest, NodeCommandsWaitForTheVerifyOfANewConnection) {
    connectVerified();
    struct Case {
        const char* name;
        std::function<void()> drop;
    };
    const Case cases[] = {
        {"reconnect of an open connection", [] {}},
        {"reconnect after the gateway closed",
         [this] {
             server->gateway().closeConnections();
             ASSERT_TRUE(waitUntil([] { return NetworkModule::isClosed(); }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.drop();
        server->gateway().clearReceivedFrames();
        const int verified = count("onAuthSuccess");
        runTask(NetworkModule::reconnect());
        const framework::Json action{{"type", "trigger_refresh"}, {"token", token}};
        socketClient->sendText(11, std::nullopt, 11121, QString::fromStdString(action.dump()));
        ASSERT_TRUE(waitForFrame(11121));
        ASSERT_TRUE(waitUntil([&] { return count("onAuthSuccess") > verified; }));
        QList<int> order;
        for (const auto& frame : server->gateway().receivedFrames()) {
            if (frame.cmd == 1001 || frame.cmd == 11121) order.append(frame.cmd);
        }
        EXPECT_EQ(order, (QList<int>{1001, 11121}));
        EXPECT_EQ(count("onNodeError"), 0);
    }
}

}  // namespace
