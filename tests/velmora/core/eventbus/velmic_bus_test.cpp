#include "velmora/core/eventbus/velmic_bus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <stdexcept>

#include "framework/core/errors.h"
#include "support/log_capture.h"
#include "velmora/core/eventbus/event_streams.h"

namespace {

using velmora::AgentCompleteEvent;
using velmora::EventStreamManager;
using velmora::VelmicBus;

class VelmicBusTest : public ::testing::Test {
protected:
    void SetUp() override { VelmicBus::resetForTesting(); }
    void TearDown() override { VelmicBus::resetForTesting(); }
    VelmicBus& bus = VelmicBus::instance();
};

TEST_F(VelmicBusTest, DeliversSynchronouslyToListenersOfTheExactClassOnly) {
    QList<QString> seen;
    auto complete = EventStreamManager::instance().agent.onComplete(
        [&](const AgentCompleteEvent& e) { seen.append(QStringLiteral("complete ") + e.agentId); });
    auto second = bus.on<AgentCompleteEvent>(
        [&](const AgentCompleteEvent& e) { seen.append(QStringLiteral("second ") + e.agentId); });
    auto base = bus.on<velmora::AgentEvent>(
        [&](const velmora::AgentEvent&) { seen.append(QStringLiteral("base")); });
    auto app = bus.on<velmora::AppEvent>(
        [&](const velmora::AppEvent&) { seen.append(QStringLiteral("app")); });

    EventStreamManager::instance().agent.emitComplete(QStringLiteral("a1"), QStringLiteral("A"),
                                                      {true, QStringLiteral("done")});
    EventStreamManager::instance().agent.emitError(QStringLiteral("a1"), QStringLiteral("boom"));
    EXPECT_EQ(seen, (QList<QString>{QStringLiteral("complete a1"), QStringLiteral("second a1")}));
}

TEST_F(VelmicBusTest, NoReplayAndASubscriptionEndsWithItsObject) {
    int count = 0;
    EventStreamManager::instance().skill.emitComplete(QStringLiteral("s"));
    {
        auto sub = bus.on<velmora::SkillCompleteEvent>([&](const velmora::SkillCompleteEvent& e) {
            EXPECT_TRUE(e.result.success);
            ++count;
        });
        EXPECT_EQ(count, 0);
        EventStreamManager::instance().skill.emitComplete(QStringLiteral("s"));
        EXPECT_TRUE(sub.isActive());
    }
    EventStreamManager::instance().skill.emitComplete(QStringLiteral("s"));
    EXPECT_EQ(count, 1);
}

TEST_F(VelmicBusTest, AListenerCancellingAnotherDuringDeliveryStopsItAtOnce) {
    int later = 0;
    velmora::VelmicSubscription second;
    auto first =
        bus.on<velmora::ToolErrorEvent>([&](const velmora::ToolErrorEvent&) { second.cancel(); });
    second = bus.on<velmora::ToolErrorEvent>([&](const velmora::ToolErrorEvent&) { ++later; });
    EventStreamManager::instance().tool.emitError(QStringLiteral("e"), QStringLiteral("grep"));
    EXPECT_EQ(later, 0);
}

TEST_F(VelmicBusTest, AThrowingListenerNeverReachesTheProducer) {
    testing_support::LogCapture log;
    int after = 0;
    auto failing = bus.on<velmora::AgentErrorEvent>(
        [](const velmora::AgentErrorEvent&) { throw std::runtime_error("listener broke"); });
    auto next = bus.on<velmora::AgentErrorEvent>([&](const velmora::AgentErrorEvent&) { ++after; });
    EXPECT_NO_THROW(
        EventStreamManager::instance().agent.emitError(QStringLiteral("a"), QStringLiteral("x")));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.contains(
        QStringLiteral("Listener of AgentErrorEvent failed (non-fatal): listener broke")));
}

TEST_F(VelmicBusTest, GeneralStreamReceivesEveryEventAfterEmitReturns) {
    QSignalSpy spy(&bus, &VelmicBus::eventEmitted);
    EventStreamManager::instance().message.emitReceive(QStringLiteral("text"), QStringLiteral("m1"),
                                                       framework::Json::object(),
                                                       QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    const auto event = spy.at(0).at(0).value<std::shared_ptr<const velmora::AppEvent>>();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->toString(), QStringLiteral("MessageReceive(messageId: m1, streaming: true)"));
    EXPECT_EQ(event->timestamp, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
}

TEST_F(VelmicBusTest, DisposeRefusesLaterUseAndASecondDisposeIsSilent) {
    auto sub = bus.on<velmora::AgentStartEvent>([](const velmora::AgentStartEvent&) {});
    bus.dispose();
    EXPECT_FALSE(sub.isActive());
    bus.dispose();
    try {
        EventStreamManager::instance().agent.emitStart(QStringLiteral("a"), QStringLiteral("A"),
                                                       QStringLiteral("t"));
        FAIL() << "emit after dispose";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "VelmicBus has been disposed");
    }
    EXPECT_THROW((void)bus.on<velmora::AgentStartEvent>([](const velmora::AgentStartEvent&) {}),
                 framework::StateError);
}

TEST(VelmicEventsTest, TextFormsAndTheLogLineKeepClinicalTextOut) {
    velmora::AgentStartEvent start;
    start.agentId = QStringLiteral("general");
    start.agentName = QStringLiteral("通用助手");
    start.task = QStringLiteral("患者主诉失眠三周");
    EXPECT_EQ(start.toString(), QStringLiteral("AgentStart(agentId: general, agentName: 通用助手, "
                                               "task: 患者主诉失眠三周, traceId: null)"));
    EXPECT_EQ(start.logText(), QStringLiteral("AgentStart(agentId: general, agentName: 通用助手, "
                                              "task: <8 chars>, traceId: null)"));
    velmora::ToolExecuteBeforeEvent before;
    before.toolId = QStringLiteral("read_file");
    before.params = {{"path", "notes.md"}};
    EXPECT_EQ(before.toString(),
              QStringLiteral("ToolExecuteBefore(toolId: read_file, params: {path: notes.md})"));
    EXPECT_EQ(before.logText(),
              QStringLiteral("ToolExecuteBefore(toolId: read_file, params: <16 chars>)"));
    velmora::AgentStepEvent step;
    step.agentId = QStringLiteral("%3");
    step.step = QStringLiteral("iteration");
    step.progress = 40;
    EXPECT_EQ(step.toString(),
              QStringLiteral("AgentStep(agentId: %3, step: iteration, progress: 40%)"));
    velmora::StructuredOutputValidationFailedEvent failed;
    failed.messageId = QStringLiteral("m");
    failed.errors = {QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(failed.toString(), QStringLiteral("StructuredOutputValidationFailed(messageId: m, "
                                                "scenarioId: null, errors: 2)"));
}

}  // namespace
