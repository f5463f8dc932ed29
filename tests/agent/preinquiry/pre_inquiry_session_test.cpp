#include "agent/preinquiry/pre_inquiry_session.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "chat/support/chat_gateway_test.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/event/socket_data.h"
#include "framework/data/network/gateway_protocol.h"
#include "support/print_to.h"

namespace {

using agent::PreInquiryUiState;
using framework::Json;
namespace gateway = framework::gateway;

class PreInquirySessionTest : public chat_testing::ChatGatewayTest {
protected:
    void SetUp() override {
        ChatGatewayTest::SetUp();
        framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1767225600000));
        agent::PreInquiryParams params;
        params.title = QStringLiteral("张三");
        params.twinId = 42;
        params.extra = Json::parse(R"({"subjectName": "张三", "twinId": 43})");
        session = std::make_unique<agent::PreInquirySession>(params, mgr, [] { return 3; });
    }
    void TearDown() override {
        session.reset();
        framework::Clock::setFixed(std::nullopt);
        ChatGatewayTest::TearDown();
    }
    static void chatFrame(int cmd, const char* payload) {
        framework::Application::emit(
            QStringLiteral("onSocketMsg_11"),
            QVariant::fromValue(framework::SocketData{cmd, 1, Json::parse(payload)}));
    }
    // Joins and takes this room's table info (chat id 77).
    void joinRoom() {
        session->start();
        chatFrame(gateway::kNoPerChatEventCmd,
                  R"({"author": {"id": 0}, "title": "预问诊会话", "chatId": 77})");
        ASSERT_EQ(session->state().chatId, 77);
    }
    void advance(qint64 ms) { framework::Clock::setFixed(framework::Clock::now().addMSecs(ms)); }
    std::unique_ptr<agent::PreInquirySession> session;
};

TEST_F(PreInquirySessionTest, AJoinRunsOnceAndCarriesTheContextThenTheExtraMap) {
    EXPECT_EQ(session->buildJoinPayload(),
              R"({"workbenchContext":"pre_inquiry","twinId":43,"subjectName":"张三"})");
    session->start();
    session->start();
    EXPECT_TRUE(session->joined());
    EXPECT_EQ(session->state().uiState, PreInquiryUiState::active);
    EXPECT_EQ(session->notes(), QStringList{QStringLiteral("已进入工作台，等待服务端接续会话。")});
    EXPECT_FALSE(session->canSend()) << "no chat id yet";
}

TEST_F(PreInquirySessionTest, FramesOfAnotherRoomNeverReachTheSession) {
    joinRoom();
    EXPECT_EQ(session->state().sessionTitle, QStringLiteral("预问诊会话"));
    chatFrame(gateway::kNoPerChatEventCmd,
              R"({"author": {"id": 0}, "title": "别人的会话", "chatId": 78})");
    EXPECT_EQ(session->state().chatId, 77) << "only the answer to this join is table info";
    chatFrame(gateway::kCardMessageCmd,
              R"({"eventType": "PRE_INQUIRY_QUESTION", "question": "别人的问题", "chatId": 78})");
    EXPECT_EQ(session->state().currentQuestion, QStringLiteral("等待服务端推送首轮问题"));
    chatFrame(gateway::kCardMessageCmd,
              R"({"eventType": "PRE_INQUIRY_QUESTION", "question": "哪里不舒服？", "chatId": 77})");
    EXPECT_EQ(session->state().currentQuestion, QStringLiteral("哪里不舒服？"));
}

TEST_F(PreInquirySessionTest, ServerFramesMoveTheStateAndStaleRevisionsAreRefused) {
    joinRoom();
    struct Step {
        const char* payload;
        PreInquiryUiState state;
        const char* label;
        int progress;
    };
    const Step steps[] = {
        {R"({"eventType": "PRE_INQUIRY_STAGE", "stage": "HISTORY", "status": "READY",
             "progress": 40, "revision": 2, "missingSlots": [" 发病时间 ", "", null]})",
         PreInquiryUiState::active, "进行中", 40},
        {R"({"eventType": "PRE_INQUIRY_STAGE", "stage": "OLD", "progress": 10, "revision": 2})",
         PreInquiryUiState::active, "进行中", 40},
        {R"({"type": 552, "status": 2, "returnable": false})", PreInquiryUiState::waiting,
         "等待处理", 80},
        {R"({"statusType": "LOOP_CONTINUE", "message": "继续"})", PreInquiryUiState::active,
         "进行中", 80},
        {R"({"eventType": "PRE_INQUIRY_STAGE", "progress": 130.7, "revision": 3})",
         PreInquiryUiState::active, "进行中", 130},
        // A stage's status text decides the state: the Chinese labels are compared as such.
        {R"({"eventType": "PRE_INQUIRY_STAGE", "status": "WAITING", "progress": 85, "revision": 4})",
         PreInquiryUiState::waiting, "等待处理", 85},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.payload);
        chatFrame(gateway::kCardMessageCmd, step.payload);
        EXPECT_EQ(session->state().uiState, step.state);
        EXPECT_EQ(session->state().statusLabel, QString::fromUtf8(step.label));
        EXPECT_EQ(session->state().progress, step.progress);
    }
    EXPECT_EQ(session->state().stage, QStringLiteral("HISTORY"));
    EXPECT_TRUE(session->notes().contains(QStringLiteral("缺失槽位：发病时间"))) << "trimmed";
    EXPECT_TRUE(session->state().missingSlots.isEmpty()) << "a stage without slots empties them";

    framework::Application::emit(
        QStringLiteral("onSocketMsg_3"),
        QVariant::fromValue(framework::SocketData{gateway::kAdvancedChatStatusCmd, 1,
                                                  Json::parse(R"({"statusType": "BLOCKED"})")}));
    EXPECT_EQ(session->state().uiState, PreInquiryUiState::blocked);
    EXPECT_EQ(session->state().lockHint, QStringLiteral("当前会话已熔断"));
    EXPECT_EQ(session->state().progress, 95);
    EXPECT_TRUE(session->isResultMode());
    EXPECT_TRUE(session->isInputLocked());
}

TEST_F(PreInquirySessionTest, AnotherSessionsLobbyStatusChangesNothing) {
    joinRoom();
    const auto lobby = [](const char* payload) {
        framework::Application::emit(
            QStringLiteral("onSocketMsg_3"),
            QVariant::fromValue(
                framework::SocketData{gateway::kAdvancedChatStatusCmd, 1, Json::parse(payload)}));
    };
    lobby(R"({"statusType": "SESSION_CREATED", "sessionId": "s-1"})");
    EXPECT_EQ(session->state().uiState, PreInquiryUiState::active);
    lobby(R"({"statusType": "BLOCKED", "sessionId": "s-2", "message": "别人的熔断"})");
    EXPECT_EQ(session->state().uiState, PreInquiryUiState::active) << "another session";
    EXPECT_FALSE(session->state().blocked);
    lobby(R"({"statusType": "BLOCKED", "sessionId": "s-1", "message": "本会话熔断"})");
    EXPECT_EQ(session->state().uiState, PreInquiryUiState::blocked);
    EXPECT_EQ(session->state().lockHint, QStringLiteral("本会话熔断"));

    // A new join takes the next session's id; frames without one are taken as they come.
    session->joinSession(true);
    lobby(R"({"statusType": "SESSION_CREATED", "sessionId": "s-3"})");
    lobby(R"({"statusType": "BLOCKED", "sessionId": "s-1"})");
    EXPECT_FALSE(session->state().blocked);
    lobby(R"({"statusType": "BLOCKED"})");
    EXPECT_TRUE(session->state().blocked);
}

TEST_F(PreInquirySessionTest, AReportIsAskedOnceUntilTheServerAnswers) {
    joinRoom();
    ASSERT_TRUE(session->canSend());
    session->sendTextAction(QStringLiteral("text_input"), QStringLiteral("  "), Json(""));
    session->sendTextAction(QStringLiteral("text_input"), QStringLiteral(" 头痛 "), Json(""));
    EXPECT_EQ(session->notes().front(), QStringLiteral("已发送文本输入：头痛"));
    session->sendTerminalAction(QStringLiteral("trigger_report"));
    session->sendTerminalAction(QStringLiteral("trigger_report"));
    EXPECT_TRUE(session->terminalSent());
    EXPECT_FALSE(session->canSend());
    EXPECT_EQ(session->notes().count(QStringLiteral("已发送生成报告动作")), 1);

    chatFrame(gateway::kCardMessageCmd, R"({"type": 552, "status": 1})");
    EXPECT_TRUE(session->terminalSent()) << "a table status does not answer the action";
    chatFrame(gateway::kCardMessageCmd,
              R"({"eventType": "PRE_INQUIRY_TRIAGE", "recommendedDepartment": "神经内科",
                  "recommendedTimeframe": "一周内", "recommendationReason": "反复头痛",
                  "reportId": 9001})");
    EXPECT_FALSE(session->terminalSent());
    EXPECT_EQ(session->state().uiState, PreInquiryUiState::completed);
    EXPECT_EQ(session->state().reportId, QStringLiteral("9001"));
    chatFrame(gateway::kCardMessageCmd,
              R"({"type": 512, "content": "头痛三天", "timestamp": 5, "returnable": false})");
    EXPECT_EQ(session->state().summary, QStringLiteral("头痛三天"));
    chatFrame(gateway::kCardMessageCmd,
              R"({"type": 512, "content": "旧摘要", "timestamp": 4, "returnable": false})");
    EXPECT_EQ(session->state().summary, QStringLiteral("头痛三天")) << "an older summary";
}

TEST_F(PreInquirySessionTest, RecoveryRunsOncePerGapAndAnUnansweredReconnectEndsAtTheNextClose) {
    joinRoom();
    framework::Application::emit(QStringLiteral("onSocketClose"));
    EXPECT_TRUE(session->disconnected());
    EXPECT_TRUE(session->recoveryPending());
    EXPECT_TRUE(session->isInputLocked());

    // The socket is closed, so recovery asks for a reconnect whose answer never comes here.
    framework::Application::emit(QStringLiteral("reconnected"));
    EXPECT_TRUE(session->recovering());
    framework::Application::emit(QStringLiteral("onSocketClose"));
    EXPECT_FALSE(session->recovering()) << "a close ends the recovery that never authenticated";

    advance(1000);
    session->maybeRecoverSession();
    EXPECT_FALSE(session->recovering()) << "within 2 s of the last recovery";
    advance(1000);
    session->maybeRecoverSession();
    EXPECT_TRUE(session->recovering());
}

TEST_F(PreInquirySessionTest, ADestroyedRoomAsksOnceAndARestartStartsAfresh) {
    joinRoom();
    chatFrame(gateway::kCardMessageCmd,
              R"({"eventType": "PRE_INQUIRY_SAFETY", "riskLevel": "RED", "reason": "胸痛"})");
    int asked = 0;
    QObject::connect(session.get(), &agent::PreInquirySession::restartAsked, [&] { ++asked; });
    chatFrame(gateway::kRoomDestroyedCmd, "{}");
    chatFrame(gateway::kRoomDestroyedCmd, "{}");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(session->roomNeedsReopen());
    EXPECT_EQ(session->state().uiState, PreInquiryUiState::idle);
    session->maybeRecoverSession();
    EXPECT_FALSE(session->recovering()) << "no recovery for a destroyed room";

    session->answerRestart(true);
    EXPECT_FALSE(session->roomNeedsReopen());
    EXPECT_EQ(session->state().riskLevel, QStringLiteral("GREEN"));
    EXPECT_EQ(session->state().sessionTitle, QStringLiteral("张三"));
    EXPECT_EQ(session->state().chatId, -1);
    EXPECT_EQ(session->notes().size(), 1);
}

TEST_F(PreInquirySessionTest, TheLogKeepsEightDistinctLinesNewestFirst) {
    joinRoom();
    for (int i = 0; i < 12; ++i) {
        const std::string text = "问题" + std::to_string(i);
        const Json frame = {
            {"type", 100}, {"content", text}, {"returnable", false}, {"author", {{"id", 9}}}};
        framework::Application::emit(
            QStringLiteral("onSocketMsg_11"),
            QVariant::fromValue(framework::SocketData{gateway::kCardMessageCmd, 1, frame}));
        framework::Application::emit(
            QStringLiteral("onSocketMsg_11"),
            QVariant::fromValue(framework::SocketData{gateway::kCardMessageCmd, 1, frame}));
    }
    ASSERT_EQ(session->notes().size(), 8);
    EXPECT_EQ(session->notes().front(), QStringLiteral("收到服务端文本：问题11"));
    EXPECT_EQ(session->notes().back(), QStringLiteral("收到服务端文本：问题4"));
}

}  // namespace
