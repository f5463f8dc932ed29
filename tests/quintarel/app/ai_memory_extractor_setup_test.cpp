#include "quintarel/app/ai_memory_extractor_setup.h"

#include <gtest/gtest.h>

#include "devserver/llm_stand_in.h"
#include "quintarel/services/ai_memory_extractor.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "quintarel/services/rule_based_memory_extractor.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/agent/agent_service.h"
#include "velmora/support/agent_run_fixture.h"

namespace quintarel {
namespace {

using models::MurnActivity;
using models::MurnActivityType;
using testing_support::runTask;

class AiMemoryExtractorSetupTest : public velmora_testing::AgentRunTest {
protected:
    void SetUp() override {
        AgentRunTest::SetUp();
        MurnSedimentationService::setMemoryExtractor(nullptr);
    }
    void TearDown() override {
        MurnSedimentationService::setMemoryExtractor(nullptr);
        AgentRunTest::TearDown();
    }
    // The built-in summary agent, on the model the stand-in answers for.
    void installSummaryAgent() {
        auto registry = std::make_shared<velmora::AgentRegistry>();
        velmora::VelmicAgent summary = *registry->getAgent(QStringLiteral("summary"));
        summary.model = QStringLiteral("deepseek/deepseek-chat");
        registry->registerAgent(summary);
        locator.registerSingleton(std::make_shared<velmora::AgentService>(executor, registry));
    }
    QString extractOnce() {
        const QList<MurnActivity> activities = {
            MurnActivity(MurnActivityType::clientConversation, QStringLiteral("随访血糖"), false)};
        return runTask(MurnSedimentationService::memoryExtractor()->extract(
            activities, QStringLiteral("5"), QString(), std::nullopt));
    }
};

TEST_F(AiMemoryExtractorSetupTest, WithoutTheAgentServiceTheSlotKeepsTheRules) {
    testing_support::LogCapture log;
    runTask(setupAiMemoryExtractor(locator));
    EXPECT_TRUE(log.contains("_setupAiMemoryExtractor: AgentService not registered, skipping"));
    EXPECT_TRUE(std::dynamic_pointer_cast<RuleBasedMemoryExtractor>(
        MurnSedimentationService::memoryExtractor()));
}

TEST_F(AiMemoryExtractorSetupTest, TheSummaryAgentWritesTheMemoryAndItsFailureFallsBack) {
    installSummaryAgent();
    testing_support::LogCapture log;
    runTask(setupAiMemoryExtractor(locator));
    EXPECT_TRUE(log.contains("AiMemoryExtractor injected (research)"));
    ASSERT_TRUE(
        std::dynamic_pointer_cast<AiMemoryExtractor>(MurnSedimentationService::memoryExtractor()));

    script(velmora_testing::answer("## 重点事项\n- 每周随访一次血糖情况"));
    EXPECT_EQ(extractOnce(), "## 重点事项\n- 每周随访一次血糖情况");
    EXPECT_TRUE(QString::fromStdString(requestBody(0).dump()).contains("# 近期工作活动（1条）"));

    server->llm().script(prefix(QStringLiteral("deepseek")),
                         devserver::LlmReply::body(400, R"({"error":{"message":"bad request"}})"));
    testing_support::LogCapture failure;
    EXPECT_TRUE(extractOnce().contains("### 关键对话\n- 随访血糖"));
    EXPECT_TRUE(failure.contains("AiMemoryExtractor failed: summary agent failed: "));
}

TEST_F(AiMemoryExtractorSetupTest, TheStandInAnswersAnUnscriptedUpdateWithAMemoryFile) {
    // Every turn asks for this update; an answer the extractor refuses is a paid call for nothing.
    installSummaryAgent();
    runTask(setupAiMemoryExtractor(locator));

    testing_support::LogCapture log;
    const QString memory = extractOnce();
    EXPECT_TRUE(memory.contains("## 重点事项\n- 近日：随访血糖\n")) << memory.toStdString();
    EXPECT_FALSE(log.contains("falling back"));
}

}  // namespace
}  // namespace quintarel
