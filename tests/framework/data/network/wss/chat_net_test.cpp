#include "framework/data/network/wss/chat_net.h"

#include <gtest/gtest.h>

#include "framework/data/network/wss/train_net.h"
#include "gateway_fixture.h"

namespace {

using framework::Json;
using framework::NetworkModule;
using gateway_testing::GatewayTest;
using testing_support::runTask;
using testing_support::waitUntil;

class ChatNetTest : public GatewayTest {
protected:
    void joinRoom() {
        runTask(chat->join(1, 3, R"({"flowType":2})", 2, std::nullopt, 1));
        ASSERT_TRUE(
            waitUntil([] { return NetworkModule::chatNodeIP() == devserver::kChatNodeIp; }));
    }
    int roomHeartbeats() const {
        int n = 0;
        for (const auto& frame : framesWithCmd(11198)) {
            n += body(frame)["type"] == "chat_room_heart_beat" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ChatNetTest, JoinSendsTheRoomRequestAndLogsItWithoutToken) {
    framework::Config::languageType = 9;
    connectVerified();
    joinRoom();
    const devserver::ClientFrame join = framesWithCmd(11110).first();
    EXPECT_EQ(join.node, 11);
    EXPECT_EQ(join.nodeIp, 0);
    EXPECT_EQ(body(join), (Json{{"tableType", 1},
                                {"enterType", 1},
                                {"modeType", 2},
                                {"productLine", 1},
                                {"institute", ""},
                                {"platformCode", 5},
                                {"language", 9},
                                {"tplId", 3},
                                {"chatId", -1},
                                {"data", R"({"flowType":2})"},
                                {"token", token}}));
    EXPECT_EQ(logRecords(framework::SlsEvent::chat).first(),
              R"({"node":11,"cmd":11110,"tableType":1,"modeType":2,"tplId":3,"hasTaskId":false,)"
              R"("dataLength":14})");

    runTask(chat->join(1, 3, "{}", 2, QStringLiteral("t-8")));
    ASSERT_TRUE(waitForFrame(11110, 2));
    EXPECT_EQ(body(framesWithCmd(11110).last())["taskId"], "t-8");
    EXPECT_EQ(body(framesWithCmd(11110).last())["productLine"], 0);
}

TEST_F(ChatNetTest, RoomCommandsGoToTheAssignedChatNode) {
    // no room heartbeat in between
    chat = std::make_shared<framework::ChatNet>(socketClient, preferences, std::chrono::hours(1));
    connectVerified();
    runTask(chat->flowAction("next", "", ""));
    ASSERT_TRUE(waitForFrame(11198));
    EXPECT_EQ(framesWithCmd(11198).first().nodeIp, 1);  // before any node assignment

    joinRoom();
    runTask(chat->userAction("answer", "是", R"({"v":1})", 4, 12));
    runTask(chat->resetCursor(4, 12));
    runTask(chat->flowAction("next", "t", "d"));
    runTask(chat->leave());
    auto train = std::make_shared<framework::TrainNet>(socketClient, preferences);
    runTask(train->start(17, R"({"models":[1,2]})"));

    struct Case {
        int cmd;
        int node, nodeIp;
        Json body;
    };
    const Case cases[] = {
        {11121, 11, 7,
         Json{{"type", "answer"},
              {"text", "是"},
              {"data", R"({"v":1})"},
              {"nodeId", 4},
              {"chatId", 12},
              {"token", token}}},
        {11126, 11, 7, Json{{"nodeId", 4}, {"chatId", 12}, {"token", token}}},
        {11198, 11, 7,
         Json{{"type", "next"}, {"text", "t"}, {"data", "d"}, {"chatId", -1}, {"token", token}}},
        {11190, 11, 7, Json{{"token", token}, {"chatId", -1}, {"force", false}}},
        {12110, 12, 0,
         Json{{"tableType", 28},
              {"enterType", 1},
              {"modeType", 3},
              {"platformCode", 5},
              {"tplId", 17},
              {"data", R"({"models":[1,2]})"},
              {"token", token}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(waitForFrame(c.cmd)) << c.cmd;
        const devserver::ClientFrame frame = framesWithCmd(c.cmd).last();
        EXPECT_EQ(frame.node, c.node) << c.cmd;
        EXPECT_EQ(frame.nodeIp, c.nodeIp) << c.cmd;
        EXPECT_EQ(body(frame), c.body) << c.cmd;
    }
    // the stand-in refused none of them
    EXPECT_EQ(count("onNodeError"), 0);
    const QStringList records = logRecords(framework::SlsEvent::chat);
    ASSERT_EQ(records.size(), 5);
    // Sizes only: what the subject answered never reaches the log service.
    for (const QString& record : records)
        EXPECT_FALSE(record.contains("是")) << record.toStdString();
    EXPECT_EQ(records[2], R"({"node":11,"cmd":11121,"type":"answer","nodeId":4,"chatId":12,)"
                          R"("textLength":1,"dataLength":7})");
    EXPECT_EQ(records[3], R"({"node":11,"cmd":11198,"type":"next","chatId":-1,"textLength":1,)"
                          R"("dataLength":1})");
    EXPECT_EQ(records[4], R"({"node":11,"cmd":11190})");
    EXPECT_EQ(count("checkRoomAlive"), 2);
}

TEST_F(ChatNetTest, ActionsOfSpeechAndStreamAreNotLogged) {
    connectVerified();
    QByteArray sentWhenCleared;
    auto h = framework::Application::on(
        "clear_msg", [&](const QVariant&) { sentWhenCleared = socketClient->lastBody(); }, true);
    runTask(chat->userAction("trigger_back", "", "", 1));
    framework::Application::off("clear_msg", h);
    runTask(chat->userAction("speech_text", "嗯", "", 2));
    runTask(chat->flowAction("stream_end", "", ""));
    runTask(chat->flowAction("speech", "", ""));
    ASSERT_TRUE(waitForFrame(11121, 2));
    ASSERT_TRUE(waitForFrame(11198, 2));

    // "clear_msg" comes before the action leaves
    EXPECT_EQ(count("clear_msg"), 1);
    EXPECT_NE(sentWhenCleared.mid(5, 4), QByteArray::fromHex("00002B71"));
    const QStringList records = logRecords(framework::SlsEvent::chat);
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records.first().contains(R"("type":"trigger_back")"));
    EXPECT_EQ(count("checkRoomAlive"), 0);
}

TEST_F(ChatNetTest, OneRoomHeartbeatRunsFromJoinToLeave) {
    connectVerified();
    joinRoom();
    runTask(chat->join(1, 3, "{}", 2, std::nullopt));
    EXPECT_TRUE(chat->roomHeartbeatRunning());
    ASSERT_TRUE(waitUntil([&] { return roomHeartbeats() >= 2; }));
    EXPECT_GE(count("checkRoomAlive"), 2);
    EXPECT_EQ(eventsNamed("checkRoomAlive").first().argument.toString(), QString());

    runTask(chat->leave());
    EXPECT_FALSE(chat->roomHeartbeatRunning());
    const int afterLeave = roomHeartbeats();
    // the gate heartbeat runs at the same interval: three more beats, no room heartbeat
    const int beats = gate->heartbeatCount();
    ASSERT_TRUE(waitUntil([&] { return gate->heartbeatCount() >= beats + 3; }));
    EXPECT_EQ(roomHeartbeats(), afterLeave);
}

TEST_F(ChatNetTest, JoinWhileClosedReconnectsAndJoinsAfterVerify) {
    connectVerified();
    server->gateway().closeConnections();
    ASSERT_TRUE(waitUntil([&] { return count("onSocketClose") == 1; }));

    runTask(chat->join(5, 6, "{}", 1, std::nullopt));
    ASSERT_FALSE(eventsNamed("toast").isEmpty());
    EXPECT_EQ(eventsNamed("toast").last().argument.toString(), QStringLiteral("服务连接中..."));
    ASSERT_TRUE(waitForFrame(11110));
    EXPECT_EQ(body(framesWithCmd(11110).first())["tplId"], 6);
    EXPECT_EQ(count("onAuthSuccess"), 2);
}

TEST_F(ChatNetTest, JoinWhilePushedOutOnlyToasts) {
    connectVerified();
    server->gateway().pushFrame(devserver::ServerFrame{2, 161});
    ASSERT_TRUE(waitUntil([&] { return count("onCrowded") == 1; }));
    runTask(chat->join(5, 6, "{}", 1, std::nullopt));
    ASSERT_FALSE(eventsNamed("toast").isEmpty());
    EXPECT_EQ(eventsNamed("toast").last().argument.toString(),
              QStringLiteral("连接已断开，请先重新连接"));
    EXPECT_FALSE(chat->roomHeartbeatRunning());
    EXPECT_TRUE(framesWithCmd(11110).isEmpty());
}

}  // namespace
