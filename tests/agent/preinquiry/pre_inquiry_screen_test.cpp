#include "agent/preinquiry/pre_inquiry_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "agent/preinquiry/pre_inquiry_route_params.h"
#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/chat/chat_composer.h"
#include "chat/widgets/chat_view.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/data/network/gateway_protocol.h"
#include "models/messages/text_messages.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "widgets/input/text_input_bar.h"

namespace {

using agent::PreInquirySession;
using agent::PreInquiryUiState;
using framework::Json;
namespace gateway = framework::gateway;

class PreInquiryScreenTest : public chat_testing::ChatGatewayTest {
protected:
    void SetUp() override {
        ChatGatewayTest::SetUp();
        agent::PreInquiryParams params;
        params.title = QStringLiteral("张三");
        params.twinId = 42;
        const qint64 self = account;
        screen = std::make_unique<agent::PreInquiryScreen>(params, mgr, nullptr, nullptr, nullptr,
                                                           [self] { return self; });
        screen->resize(1280, 760);
    }
    void TearDown() override {
        screen.reset();
        framework::Clock::setFixed(std::nullopt);
        ChatGatewayTest::TearDown();
    }
    template <typename T>
    T* child(const char* name) const {
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    QString labelText(const char* name) const { return child<QLabel>(name)->text(); }
    QStringList conversationTexts() const {
        QStringList texts;
        if (!screen->chatView()) return texts;
        for (const auto& message : screen->chatView()->messages()) {
            if (auto text = std::dynamic_pointer_cast<models::TextMessage>(message)) {
                texts.prepend(text->content);
            }
        }
        return texts;
    }
    QStringList chips() const {
        QStringList out;
        for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("preInquiryChip"))) {
            out.append(label->text());
        }
        return out;
    }
    static void chatFrame(int cmd, const char* payload) {
        framework::Application::emit(
            QStringLiteral("onSocketMsg_11"),
            QVariant::fromValue(framework::SocketData{cmd, 1, Json::parse(payload)}));
    }

    std::unique_ptr<agent::PreInquiryScreen> screen;
};

TEST_F(PreInquiryScreenTest, RouteExtrasGiveTheParametersWithTheirFallbacks) {
    struct Case {
        QVariantMap extra;
        QString title;
        int tableType;
        std::optional<qint64> twinId;
        std::optional<qint64> doctorId;
    };
    const QVariantMap subject{{"id", 7}, {"name", "李四"}};
    const QList<Case> cases = {
        {{}, QStringLiteral("AI 预问诊"), 25, std::nullopt, std::nullopt},
        {{{"subject", subject}}, QStringLiteral("李四"), 25, 7, std::nullopt},
        {{{"subjectJson", R"({"id": 8, "name": "王五"})"}, {"subject", subject}},
         QStringLiteral("王五"),
         25,
         8,
         std::nullopt},
        {{{"subjectJson", "{broken"}, {"subject", subject}},
         QStringLiteral("AI 预问诊"),
         25,
         std::nullopt,
         std::nullopt},
        {{{"title", "赵六"},
          {"subject", subject},
          {"twinId", 9},
          {"doctorId", 5},
          {"tableType", 30}},
         QStringLiteral("赵六"),
         30,
         9,
         5},
    };
    for (const Case& c : cases) {
        const agent::PreInquiryParams p = agent::preInquiryParamsFromExtra(c.extra);
        EXPECT_EQ(p.title, c.title) << c.extra.keys().join(',').toStdString();
        EXPECT_EQ(p.tableType, c.tableType);
        EXPECT_EQ(p.twinId, c.twinId) << c.extra.keys().join(',').toStdString();
        EXPECT_EQ(p.doctorId, c.doctorId);
        EXPECT_EQ(p.tplId, -1);
        EXPECT_EQ(p.extra.size(), static_cast<size_t>(c.extra.size()));
    }
}

TEST_F(PreInquiryScreenTest, TheMainAreaIsARowFrom1100PixelsWide) {
    for (const auto& [width, wide] : {std::pair{1100, true}, {1099, false}, {1280, true}}) {
        screen->resize(width, 760);
        EXPECT_EQ(screen->isWideLayout(), wide) << width;
    }
}

TEST_F(PreInquiryScreenTest, BeforeTheRoomIsKnownNothingCanBeSent) {
    screen->show();
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return screen->session()->joined(); }, kLoadedLimit));
    EXPECT_EQ(labelText("preInquiryQuestion"), QStringLiteral("等待服务端推送首轮问题"));
    EXPECT_FALSE(child<QPushButton>("preInquirySave")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("preInquiryReport")->isEnabled());
    EXPECT_FALSE(child<chat::ChatComposer>("preInquiryComposer")->isEnabled());
    EXPECT_EQ(child<QPushButton>("preInquiryJoinButton")->text(), QStringLiteral("已接入"));
    EXPECT_EQ(screen->chatView(), nullptr) << "no conversation before the room is known";

    chatFrame(gateway::kCardMessageCmd,
              R"({"eventType": "PRE_INQUIRY_STAGE", "stage": "HISTORY", "progress": 130})");
    EXPECT_TRUE(chips().contains(QStringLiteral("进度： 130%")));
    const QList<QProgressBar*> bars = screen->findChildren<QProgressBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.front()->value(), 100);
    chatFrame(gateway::kCardMessageCmd,
              R"({"eventType": "PRE_INQUIRY_STAGE", "stage": "HISTORY", "progress": -5})");
    EXPECT_EQ(bars.front()->value(), 0);
}

// The server's codes read as words; a code the client does not know is shown as it came.
TEST_F(PreInquiryScreenTest, StageAndRiskCodesAreShownAsWords) {
    screen->show();
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return screen->session()->joined(); }, kLoadedLimit));
    struct Case {
        const char* frame;
        QString stage;
        QString risk;
    };
    const Case cases[] = {
        {R"({"eventType": "PRE_INQUIRY_STAGE", "stage": "HISTORY", "riskLevel": "GREEN"})",
         QStringLiteral("病史"), QStringLiteral("低")},
        {R"({"eventType": "PRE_INQUIRY_STAGE", "stage": "CHIEF_COMPLAINT", "riskLevel": "RED"})",
         QStringLiteral("主诉"), QStringLiteral("高")},
        {R"({"eventType": "PRE_INQUIRY_STAGE", "stage": "TRIAGE_X", "riskLevel": "PURPLE"})",
         QStringLiteral("TRIAGE_X"), QStringLiteral("PURPLE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        chatFrame(gateway::kCardMessageCmd, c.frame);
        EXPECT_TRUE(chips().contains(QStringLiteral("阶段： ") + c.stage))
            << chips().join(u'|').toStdString();
        EXPECT_TRUE(chips().contains(QStringLiteral("风险： ") + c.risk))
            << chips().join(u'|').toStdString();
        QStringList shown;
        for (const QLabel* l : screen->findChildren<QLabel*>()) shown << l->text();
        EXPECT_TRUE(shown.join(u'|').contains(QStringLiteral("当前阶段：") + c.stage));
    }
}

// A missing slot's chip reads the slot alone; only the header chips pair a label with a value.
TEST_F(PreInquiryScreenTest, AMissingSlotChipReadsTheSlotAlone) {
    screen->show();
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return screen->session()->joined(); }, kLoadedLimit));
    chatFrame(gateway::kCardMessageCmd,
              R"({"eventType": "PRE_INQUIRY_STAGE", "stage": "HISTORY",
                  "missingSlots": ["主诉", " 持续时间 "]})");
    EXPECT_TRUE(chips().contains(QStringLiteral("主诉"))) << chips().join(u'|').toStdString();
    EXPECT_TRUE(chips().contains(QStringLiteral("持续时间"))) << chips().join(u'|').toStdString();
    EXPECT_FALSE(chips().contains(QStringLiteral("主诉： "))) << chips().join(u'|').toStdString();
    EXPECT_TRUE(chips().contains(QStringLiteral("阶段： 病史")))
        << chips().join(u'|').toStdString();
}

TEST_F(PreInquiryScreenTest, ASafetyCutOffLocksInputAndShowsTheResultMode) {
    screen->show();
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return screen->session()->joined(); }, kLoadedLimit));
    chatFrame(gateway::kCardMessageCmd,
              R"({"eventType": "PRE_INQUIRY_SAFETY", "riskLevel": "RED", "reason": "自伤风险",
                  "blocked": true})");
    EXPECT_EQ(screen->session()->state().uiState, PreInquiryUiState::blocked);
    EXPECT_EQ(screen->stateColor(), QColor(0xF4, 0x43, 0x36));
    EXPECT_TRUE(child<QWidget>("preInquiryLockBanner")->isVisible());
    EXPECT_EQ(screen->lockBannerText(),
              QStringLiteral("当前会话已进入强风险模式，请优先按服务端提示就医或联系医生。"));
    EXPECT_TRUE(child<QWidget>("preInquiryResultBox")->isVisible());
    EXPECT_FALSE(child<QPushButton>("preInquiryReport")->isVisible());
    EXPECT_TRUE(labelText("preInquirySafety").contains(QStringLiteral("是否熔断：是")));
}

TEST_F(PreInquiryScreenTest, ASessionOnTheStandInRunsFromJoinToReport) {
    connectVerified();
    screen->show();
    ASSERT_TRUE(waitForFrame(gateway::kJoinCmd, 1, kLoadedLimit));
    const Json join = body(framesWithCmd(gateway::kJoinCmd).first());
    EXPECT_EQ(Json::parse(join["data"].get<std::string>())["workbenchContext"], "pre_inquiry");
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return screen->session()->canSend(); }, kLoadedLimit));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            return labelText("preInquiryQuestion") ==
                   QStringLiteral("您好，请问这次主要哪里不舒服？");
        },
        kLoadedLimit));
    EXPECT_EQ(screen->session()->state().chatId, 77);
    EXPECT_EQ(screen->session()->state().stage, QStringLiteral("HISTORY"));
    EXPECT_FALSE(screen->session()->state().blocked) << "another session's cut-off";

    // A typed answer goes out as "text_input", is echoed, and the next question arrives.
    auto* composer = child<chat::ChatComposer>("preInquiryComposer");
    ASSERT_NE(composer->voiceBar(), nullptr) << "the answer may also be spoken";
    composer->textBar()->field()->setFocus();
    composer->textBar()->field()->setPlainText(QStringLiteral("头痛"));
    QTest::keyClick(composer->textBar()->field(), Qt::Key_Return);
    ASSERT_TRUE(waitForFrame(gateway::kUserActionCmd, 1, kLoadedLimit));
    const Json action = body(framesWithCmd(gateway::kUserActionCmd).first());
    EXPECT_EQ(action["type"], "text_input");
    EXPECT_EQ(action["text"], "头痛");
    EXPECT_EQ(action["chatId"], 77);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return labelText("preInquiryQuestion") == QStringLiteral("这种情况持续多久了？"); },
        kLoadedLimit));
    // The join's stale stage and the other room's question and end came before this answer.
    EXPECT_EQ(screen->session()->state().stage, QStringLiteral("HISTORY"));
    EXPECT_FALSE(screen->session()->roomNeedsReopen()) << "another room's end is not ours";
    EXPECT_FALSE(screen->session()->endDialogShown());
    // The conversation heard only this room: its questions and the own answer, oldest first.
    ASSERT_NE(screen->chatView(), nullptr);
    EXPECT_EQ(screen->chatView()->chatId(), 77);
    const QStringList expected{QStringLiteral("您好，请问这次主要哪里不舒服？"),
                               QStringLiteral("头痛"), QStringLiteral("这种情况持续多久了？")};
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return conversationTexts() == expected; }, kLoadedLimit))
        << conversationTexts().join(u'|').toStdString();

    // "生成报告" brings the triage, the summary and the completed state.
    QTest::mouseClick(child<QPushButton>("preInquiryReport"), Qt::LeftButton);
    ASSERT_TRUE(waitForFrame(gateway::kUserActionCmd, 2, kLoadedLimit));
    EXPECT_EQ(body(framesWithCmd(gateway::kUserActionCmd).at(1))["type"], "trigger_report");
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return screen->session()->state().uiState == PreInquiryUiState::completed; },
        kLoadedLimit));
    EXPECT_EQ(screen->session()->state().statusLabel, QStringLiteral("已完成"));
    EXPECT_TRUE(labelText("preInquiryTriage").contains(QStringLiteral("建议科室：心理科")));
    EXPECT_EQ(labelText("preInquirySummary"),
              QStringLiteral("主诉睡眠差两周，伴情绪低落，无自伤念头。"));
    EXPECT_EQ(screen->lockBannerText(), QStringLiteral("会话已完成，当前仅支持查看结果。"));
    EXPECT_FALSE(composer->isVisible());
}

// Against the stand-in's gateway: a dropped socket is recovered by a join of its own once the
// reconnect has verified; a reconnect whose verify is refused keeps the recovery in flight only
// until the next close, after which a later return may try again.
TEST_F(PreInquiryScreenTest, ADroppedSocketRejoinsAndARefusedVerifyEndsAtTheNextClose) {
    framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1767225600000));
    const auto advance = [](qint64 ms) {
        framework::Clock::setFixed(framework::Clock::now().addMSecs(ms));
    };
    connectVerified();
    screen->show();
    PreInquirySession* session = screen->session();
    ASSERT_TRUE(testing_support::waitUntil([&] { return session->canSend(); }, kLoadedLimit));

    server->gateway().closeConnections();
    ASSERT_TRUE(testing_support::waitUntil([&] { return session->disconnected(); }, kLoadedLimit));
    framework::Application::emit(framework::EventType::reconnected, QVariant());
    ASSERT_TRUE(waitForFrame(gateway::kJoinCmd, 2, kLoadedLimit));
    const Json rejoin = body(framesWithCmd(gateway::kJoinCmd).at(1));
    EXPECT_EQ(Json::parse(rejoin["data"].get<std::string>())["workbenchContext"], "pre_inquiry");
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return !session->recovering() && session->state().chatId == 77; }, kLoadedLimit));
    EXPECT_TRUE(session->canSend());

    // The account's token is withdrawn: the next reconnect's verify is refused.
    server->database().revokeToken(token);
    const qsizetype verifies = framesWithCmd(gateway::kVerifyCmd).size();
    const int closes = count(QStringLiteral("onSocketClose"));
    server->gateway().closeConnections();
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return count(QStringLiteral("onSocketClose")) > closes; }, kLoadedLimit));
    advance(PreInquirySession::kRecoveryGapMs + 1);
    framework::Application::emit(framework::EventType::reconnected, QVariant());
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return framesWithCmd(gateway::kVerifyCmd).size() > verifies; }, kLoadedLimit));
    server->gateway().closeConnections();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !session->recovering(); }, kLoadedLimit))
        << "the close ends a recovery whose verify never succeeded";
    EXPECT_EQ(framesWithCmd(gateway::kJoinCmd).size(), 2) << "no join without a verified socket";

    advance(PreInquirySession::kRecoveryGapMs + 1);
    session->maybeRecoverSession();
    EXPECT_TRUE(session->recovering()) << "a later return tries again";
}

}  // namespace
