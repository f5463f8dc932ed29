#include "agent_benches/zareve/zareve_task_bridges.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "agent_benches/zareve/authoring/zareve_authoring_local_draft_store.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "zareve_bench_chat_fixture.h"
#include "zareve_delivery_fixture.h"

namespace agent_benches {
namespace {

using Lifecycle = ZareveTaskLifecycle;
using Stage = ZareveChineseSourceBatchStage;
using State = ZareveChineseSourceBatchStageState;

const QString kPipeline = QStringLiteral("zareve_run_pipeline");
const QString kChineseBatch = QStringLiteral("zareve_build_chinese_source_batch");

// A launcher whose task was confirmed and sent when `running`, else still awaiting confirmation.
void planGuidelineTask(ZareveTaskLauncherController& launcher, bool running) {
    launcher.planTask("整理高血压指南", false, "kb-1", ZareveTaskSourceStrategy::metadataSearch,
                      ZareveTaskTemplate::guidelineDigest);
    if (running) launcher.markNativeMessageAccepted();
}

velmora::ToolMetadata metadataOf(Json extra) {
    velmora::ToolMetadata metadata;
    metadata.extra = std::move(extra);
    return metadata;
}

Json diagnosticsEntry(const char* stage, const char* state, Json failedCount = 1) {
    return {{"stage", stage},           {"state", state},
            {"discoveredCount", 12},    {"initiallyVerifiedCount", 10},
            {"replayVerifiedCount", 9}, {"failedCount", std::move(failedCount)}};
}

class ZareveTaskFailureBridgeChatTest : public agent_benches_testing::ZareveBenchChatTest {
protected:
    void addPipelineRefusal(const Json& code) {
        velmora::ToolMetadata metadata;
        metadata.extra["zareveTaskFailureCode"] = code;
        addTool(kPipeline, velmora::ToolExecutionResult::error(
                               "远端流水线不可用", "流水线不可用",
                               velmora::ToolErrorContinuation::returnToModel, metadata));
    }

    ZareveTaskLauncherController launcher;
    int batchChanges = 0;
    QList<ZareveChineseSourceBatchDiagnostics> diagnostics;
};

TEST_F(ZareveTaskFailureBridgeChatTest, APipelineRefusalInTheChatBlocksOnlyARunningTask) {
    const struct {
        const char* name;
        Json code;
        bool running;
        Lifecycle expected;
    } cases[] = {
        {"running task, known code", "zareve_pipeline_remote_unavailable", true,
         Lifecycle::blocked},
        {"unconfirmed task", "zareve_pipeline_remote_unavailable", false,
         Lifecycle::awaitingConfirmation},
        {"empty code", "", true, Lifecycle::running},
        {"code not a text", 503, true, Lifecycle::running},
    };
    int call = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launcher.clearForLibrarySwitch();
        planGuidelineTask(launcher, c.running);
        addPipelineRefusal(c.code);
        ZareveTaskFailureBridge bridge(
            launcher, [this] { ++batchChanges; },
            [this](const ZareveChineseSourceBatchDiagnostics& d) { diagnostics.append(d); },
            {kPipeline});
        bridge.attach(chat.get());

        const QString callId = QStringLiteral("call_%1").arg(++call);
        scriptOneCall(callId, kPipeline);
        send(QStringLiteral("开始"));

        const auto& records = chat->chatStore().toolCallHistory();
        ASSERT_FALSE(records.isEmpty());
        EXPECT_EQ(records.last().id, callId);
        EXPECT_EQ(records.last().toolName, kPipeline);
        EXPECT_FALSE(records.last().isSuccess);
        EXPECT_EQ(launcher.plan()->task.lifecycle(), c.expected);
    }
    EXPECT_EQ(batchChanges, 0);
    EXPECT_TRUE(diagnostics.isEmpty());
}

TEST_F(ZareveTaskFailureBridgeChatTest, ChineseBatchResultsReachThePageCallbacks) {
    velmora::ToolMetadata metadata;
    metadata.extra["zareveChineseBatchDiagnostics"] =
        diagnosticsEntry("replayVerification", "running");
    metadata.extra["zareveChineseBatchId"] = "cn-batch-1";
    addTool(kChineseBatch,
            velmora::ToolExecutionResult::success("批次进行中", "中文题录", metadata));
    ZareveTaskFailureBridge bridge(
        launcher, [this] { ++batchChanges; },
        [this](const ZareveChineseSourceBatchDiagnostics& d) { diagnostics.append(d); },
        {kChineseBatch});
    bridge.attach(chat.get());

    scriptOneCall("call_cn", kChineseBatch);
    send(QStringLiteral("开始"));

    EXPECT_TRUE(chat->chatStore().toolCallHistory().last().isSuccess);
    EXPECT_EQ(batchChanges, 1);
    ASSERT_EQ(diagnostics.size(), 1);
    EXPECT_EQ(diagnostics[0], ZareveChineseSourceBatchDiagnostics(Stage::replayVerification,
                                                                  State::running, 12, 10, 9, 1));
}

TEST_F(ZareveTaskFailureBridgeChatTest, ToolsTheLaunchDidNotRegisterDriveNothing) {
    planGuidelineTask(launcher, true);
    addPipelineRefusal("zareve_pipeline_remote_unavailable");
    velmora::ToolMetadata metadata;
    metadata.extra["zareveChineseBatchDiagnostics"] =
        diagnosticsEntry("readyForReview", "succeeded");
    metadata.extra["zareveChineseBatchId"] = "cn-batch-1";
    addTool(kChineseBatch, velmora::ToolExecutionResult::success("插件结果", "插件", metadata));
    // The launch registered neither: both are a plug-in's tools under the bench's names.
    ZareveTaskFailureBridge bridge(
        launcher, [this] { ++batchChanges; },
        [this](const ZareveChineseSourceBatchDiagnostics& d) { diagnostics.append(d); }, {});
    bridge.attach(chat.get());

    scriptOneCall("call_p", kPipeline);
    send(QStringLiteral("开始"));
    scriptOneCall("call_c", kChineseBatch);
    send(QStringLiteral("继续"));

    EXPECT_EQ(chat->chatStore().toolCallHistory().size(), 2);
    EXPECT_EQ(launcher.plan()->task.lifecycle(), Lifecycle::running);
    EXPECT_EQ(batchChanges, 0);
    EXPECT_TRUE(diagnostics.isEmpty());
}

TEST_F(ZareveTaskFailureBridgeChatTest, TheBridgeHoldsOneListenerSlotAtATime) {
    velmora::MessageStore second(locator, tools, agents);
    auto bridge = std::make_unique<ZareveTaskFailureBridge>(
        launcher, [] {}, [](const ZareveChineseSourceBatchDiagnostics&) {},
        QSet<QString>{kPipeline});
    bridge->attach(chat.get());
    EXPECT_TRUE(chat->executionStore().toolMetadataListener);

    bridge->attach(&second);
    EXPECT_FALSE(chat->executionStore().toolMetadataListener) << "the first store is freed";
    EXPECT_TRUE(second.executionStore().toolMetadataListener);
    EXPECT_EQ(bridge->attachedStore(), &second);

    bridge->dispose();
    bridge->dispose();
    EXPECT_FALSE(second.executionStore().toolMetadataListener);
    EXPECT_EQ(bridge->attachedStore(), nullptr);

    bridge->attach(chat.get());
    EXPECT_TRUE(chat->executionStore().toolMetadataListener) << "a disposed bridge attaches again";
    bridge.reset();
    EXPECT_FALSE(chat->executionStore().toolMetadataListener) << "destroying it frees the slot";

    auto orphan = std::make_unique<velmora::MessageStore>(locator, tools, agents);
    ZareveTaskFailureBridge late(
        launcher, [] {}, [](const ZareveChineseSourceBatchDiagnostics&) {}, {kPipeline});
    late.attach(orphan.get());
    orphan.reset();
    late.dispose();
    EXPECT_EQ(late.attachedStore(), nullptr);
}

TEST(ZareveTaskFailureBridgeTest, ChineseBatchEntriesReadOnlyWhenEveryFieldDoes) {
    ZareveTaskLauncherController launcher;
    int batchChanges = 0;
    QList<ZareveChineseSourceBatchDiagnostics> seen;
    ZareveTaskFailureBridge bridge(
        launcher, [&] { ++batchChanges; },
        [&](const ZareveChineseSourceBatchDiagnostics& d) { seen.append(d); }, {kChineseBatch});

    Json missingCounter = diagnosticsEntry("discoveringCandidates", "running");
    missingCounter.erase("replayVerifiedCount");
    const struct {
        const char* name;
        Json extra;
        int diagnostics;
        int batchChanges;
    } cases[] = {
        {"whole entry and id",
         {{"zareveChineseBatchDiagnostics", diagnosticsEntry("discoveringCandidates", "failed")},
          {"zareveChineseBatchId", "cn-1"}},
         1,
         1},
        {"unknown state, id still told",
         {{"zareveChineseBatchDiagnostics", diagnosticsEntry("replayVerification", "paused")},
          {"zareveChineseBatchId", "cn-1"}},
         0,
         1},
        {"unknown stage",
         {{"zareveChineseBatchDiagnostics", diagnosticsEntry("Replay", "running")}},
         0,
         0},
        {"real-number counter",
         {{"zareveChineseBatchDiagnostics", diagnosticsEntry("readyForReview", "succeeded", 2.0)}},
         0,
         0},
        {"text counter",
         {{"zareveChineseBatchDiagnostics", diagnosticsEntry("readyForReview", "succeeded", "2")}},
         0,
         0},
        {"counter past int64",
         {{"zareveChineseBatchDiagnostics",
           diagnosticsEntry("readyForReview", "succeeded", Json(18446744073709551615ULL))}},
         0,
         0},
        {"missing counter", {{"zareveChineseBatchDiagnostics", missingCounter}}, 0, 0},
        {"entry not an object", {{"zareveChineseBatchDiagnostics", "running"}}, 0, 0},
        {"empty id", {{"zareveChineseBatchId", ""}}, 0, 1},
        {"id not a text", {{"zareveChineseBatchId", 7}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        batchChanges = 0;
        bridge.onToolMetadata(kChineseBatch, metadataOf(c.extra));
        EXPECT_EQ(seen.size(), c.diagnostics);
        EXPECT_EQ(batchChanges, c.batchChanges);
    }

    // Entries under another tool's name are not read.
    seen.clear();
    batchChanges = 0;
    bridge.onToolMetadata(kPipeline, metadataOf(cases[0].extra));
    bridge.onToolMetadata("bash", metadataOf(cases[0].extra));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(batchChanges, 0);
}

TEST(ZareveChineseSourceBatchDiagnosticsTest, SummaryByStateAndJsonInItsOrder) {
    const struct {
        Stage stage;
        State state;
        qint64 failed;
        QString summary;
    } cases[] = {
        {Stage::initialPublisherVerification, State::failed, 3,
         "出版者初次核验未完成：发现 12 条，初次核验 10 条，重放核验 9 条，失败 3 条。"},
        {Stage::discoveringCandidates, State::succeeded, 3,
         "中文出版者题录已进入待审核：发现 12 条，初次核验 10 条，重放核验 9 条。"},
        {Stage::replayVerification, State::succeeded, 0,
         "中文出版者题录已进入待审核：发现 12 条，初次核验 10 条，重放核验 9 条。"},
        {Stage::readyForReview, State::running, 0,
         "待审核进行中：已发现 12 条，初次核验 10 条，重放核验 9 条。"},
        {Stage::discoveringCandidates, State::running, 0,
         "发现候选进行中：已发现 12 条，初次核验 10 条，重放核验 9 条。"},
    };
    for (const auto& c : cases) {
        const ZareveChineseSourceBatchDiagnostics d(c.stage, c.state, 12, 10, 9, c.failed);
        EXPECT_EQ(d.businessSummary(), c.summary);
    }

    const ZareveChineseSourceBatchDiagnostics d(Stage::replayVerification, State::failed, 12, 10, 9,
                                                3, {Json{{"sourceId", "cn-7"}}});
    EXPECT_EQ(d.toJson().dump(),
              R"({"stage":"replayVerification","state":"failed","discoveredCount":12,)"
              R"("initiallyVerifiedCount":10,"replayVerifiedCount":9,"failedCount":3,)"
              R"("failures":[{"sourceId":"cn-7"}]})");
    EXPECT_EQ(
        ZareveChineseSourceBatchDiagnostics::fromToolEntry(d.toJson()),
        ZareveChineseSourceBatchDiagnostics(Stage::replayVerification, State::failed, 12, 10, 9, 3))
        << "the bridge builds diagnostics without failures";
}

TEST(ZareveTaskDeliveryBridgeTest, ADraftMarksTheRunningTaskReadyUntilDisposed) {
    QTemporaryDir root;
    ZareveBenchDraftController drafts(FileZareveAuthoringDraftStore(
        ZareveAuthoringLocalDraftBinding(42, "kb-1", "ws-7"), root.path()));
    ZareveTaskLauncherController launcher;
    planGuidelineTask(launcher, true);
    ZareveTaskDeliveryBridge bridge(drafts, launcher);

    Q_EMIT drafts.changed();
    EXPECT_EQ(launcher.plan()->task.lifecycle(), Lifecycle::running) << "no draft yet";

    drafts.open(agent_benches_testing::guidelineDelivery());
    EXPECT_EQ(launcher.plan()->task.lifecycle(), Lifecycle::draftReady);

    launcher.markNativeMessageAccepted();
    ASSERT_EQ(launcher.plan()->task.lifecycle(), Lifecycle::running);
    bridge.dispose();
    bridge.dispose();
    EXPECT_TRUE(bridge.disposed());
    ZareveAuthoringDelivery next = agent_benches_testing::guidelineDelivery();
    next.baseRevision = drafts.editor()->revision();
    drafts.open(next);
    EXPECT_EQ(launcher.plan()->task.lifecycle(), Lifecycle::running);
}

}  // namespace
}  // namespace agent_benches
