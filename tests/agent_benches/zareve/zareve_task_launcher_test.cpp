#include "agent_benches/zareve/zareve_task_launcher.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <functional>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/errors.h"

namespace agent_benches {
namespace {

using Lifecycle = ZareveTaskLifecycle;
using Strategy = ZareveTaskSourceStrategy;
using Template = ZareveTaskTemplate;

const QString kRemoteLine =
    "当前专科可整理来源和本地草稿，但远端资料生产尚未安装受控 worker，暂不能启动云端 "
    "Pipeline。";

TEST(ZareveTaskLauncherTest, PlansWithTheStrategysFeedback) {
    ZareveTaskLauncherController launcher;
    QSignalSpy changes(&launcher, &ZareveTaskLauncherController::changed);
    launcher.planTask("  整理高血压指南  ", false, "kb-1", Strategy::licensedOriginal,
                      Template::guidelineDigest);
    ASSERT_TRUE(launcher.plan());
    const auto& plan = *launcher.plan();
    EXPECT_TRUE(
        QRegularExpression("^zareve-task-1-\\d{16,}$").match(plan.task.spec().taskId()).hasMatch())
        << plan.task.spec().taskId().toStdString();
    EXPECT_EQ(plan.task.spec().goal(), "整理高血压指南");
    EXPECT_EQ(plan.task.spec().resourceTypes(), QStringList({"guideline", "consensus"}));
    EXPECT_EQ(plan.task.spec().targetWorkbenches(),
              QStringList({"clinical", "research", "workbench"}));
    EXPECT_EQ(plan.task.lifecycle(), Lifecycle::awaitingConfirmation);
    EXPECT_EQ(plan.feedback,
              QStringList({"资料将进入当前知识库，不会写入正式 Release。",
                           "确认后仅允许当前宿主声明的来源、校验和本地草稿 Tool。"}));
    EXPECT_EQ(changes.count(), 1);

    launcher.planTask("原文任务", false, "kb-1", Strategy::userProvidedOriginal,
                      Template::draftReview);
    EXPECT_FALSE(launcher.canSendToRuntime());
    EXPECT_EQ(launcher.plan()->feedback.size(), 3);
    launcher.planTask("原文任务", true, "kb-1", Strategy::userProvidedOriginal,
                      Template::draftReview);
    EXPECT_TRUE(launcher.canSendToRuntime());

    launcher.clearForLibrarySwitch();
    EXPECT_FALSE(launcher.plan());
    launcher.planTask("下一库", false, "kb-2", Strategy::chinesePublisherMetadata,
                      Template::evidenceDigest);
    EXPECT_TRUE(launcher.plan()->task.spec().taskId().startsWith("zareve-task-4-"));
    EXPECT_TRUE(launcher.plan()->feedback.last().startsWith("先建立中华医学期刊"));

    try {
        launcher.planTask("   ", false, "kb-2", Strategy::metadataSearch, Template::topicUpdate);
        ADD_FAILURE() << "planned a blank goal";
    } catch (const ZareveArgumentError& e) {
        EXPECT_EQ(e.code(), "zareve_task.plan_scope_required");
    }
}

// Each strategy adds its own fixed line after the two shared ones, word for word.
TEST(ZareveTaskLauncherTest, EachStrategyAddsItsLine) {
    const struct {
        Strategy strategy;
        const char* line;
    } cases[] = {
        {Strategy::metadataSearch,
         "缺少原文时，产出会标记为 metadata_only，不能作为已验证医学事实。"},
        {Strategy::chinesePublisherMetadata,
         "先建立中华医学期刊出版者题录的待审核批次；逐项审核后才可进入规范化。"},
        {Strategy::userProvidedOriginal,
         "需要提供已授权原文后才能开始；请补充可用原文或改用公开元数据检索。"},
    };
    for (const auto& c : cases) {
        ZareveTaskLauncherController launcher;
        launcher.planTask("整理指南", false, "kb-1", c.strategy, Template::guidelineDigest);
        ASSERT_TRUE(launcher.plan());
        EXPECT_EQ(launcher.plan()->feedback,
                  QStringList({"资料将进入当前知识库，不会写入正式 Release。",
                               "确认后仅允许当前宿主声明的来源、校验和本地草稿 Tool。",
                               QString::fromUtf8(c.line)}))
            << zareveWireName(c.strategy).toStdString();
    }
}

TEST(ZareveTaskLauncherTest, InputReplansOnlyAnUnconfirmedPlanOfItsOwn) {
    const struct {
        QString input;
        Template chosen;
    } cases[] = {
        {"查最新药品说明", Template::medicationLibrary},
        {"更新 literature 综述", Template::evidenceDigest},
        {"做一个工作台参考包", Template::workbenchReference},
        {"整理最新进展", Template::topicUpdate},
        {"整理指南", Template::guidelineDigest},
    };
    for (const auto& c : cases) {
        ZareveTaskLauncherController launcher;
        launcher.planTask("起始", false, "kb-1", Strategy::metadataSearch,
                          Template::guidelineDigest);
        // A plan made in the planner dialog is what the user confirmed.
        EXPECT_FALSE(launcher.matchAndPlanFromInput(c.input, "", "kb-1", "高血压指南库"));
        EXPECT_EQ(launcher.plan()->task.spec().goal(), "起始");

        launcher.clearForLibrarySwitch();
        EXPECT_FALSE(launcher.matchAndPlanFromInput(c.input, "", "kb-1", "高血压指南库"));
        launcher.restore(
            *[&] {
                ZareveTaskLauncherController source;
                source.planTask("起始", false, "kb-1", Strategy::licensedOriginal,
                                Template::draftReview);
                return source.toJson();
            }(),
            "kb-1");
        ASSERT_TRUE(launcher.plan());
        EXPECT_TRUE(launcher.matchAndPlanFromInput(c.input, " 心内科 ", "kb-1", "高血压指南库"));
        EXPECT_EQ(launcher.plan()->taskTemplate, c.chosen) << c.input.toStdString();
        EXPECT_EQ(launcher.plan()->sourceStrategy, Strategy::metadataSearch);
        EXPECT_EQ(launcher.plan()->task.spec().goal(),
                  "围绕高血压指南库（心内科）执行用户请求：" + c.input);
    }

    ZareveTaskLauncherController accepted;
    accepted.restore(
        *[&] {
            ZareveTaskLauncherController source;
            source.planTask("起始", false, "kb-1", Strategy::metadataSearch, Template::draftReview);
            return source.toJson();
        }(),
        "kb-1");
    accepted.markNativeMessageAccepted();
    const auto before = accepted.plan();
    EXPECT_FALSE(accepted.matchAndPlanFromInput("药品", "", "kb-1", "库"));
    EXPECT_EQ(accepted.plan(), before);
}

TEST(ZareveTaskLauncherTest, LifecycleFollowsSendsStopsAndFailures) {
    ZareveTaskLauncherController launcher;
    QSignalSpy changes(&launcher, &ZareveTaskLauncherController::changed);
    launcher.markNativeMessageAccepted();
    launcher.markExecutionStopped("停");
    EXPECT_EQ(changes.count(), 0);

    launcher.planTask("整理中国中文高血压指南与共识", false, "kb-1", Strategy::metadataSearch,
                      Template::guidelineDigest);
    launcher.markExecutionStopped("停");
    EXPECT_EQ(launcher.plan()->task.lifecycle(), Lifecycle::awaitingConfirmation);
    const QString prompt = launcher.consumeNativePrompt(
        " 先查国内资料 ", " 心内科 ", "高血压指南库", {"openalex_cn（…）", "bocha_web（…）"});
    EXPECT_EQ(
        prompt,
        "继续执行已确认的 Zareve 任务（任务范围不可改写）。\n"
        "任务：整理中国中文高血压指南与共识\n"
        "专科任务：整理指南与共识 · 来源策略：检索公开元数据\n"
        "来源选择要求：语言=zh；地区=CN 优先；资料类型=guideline、consensus。检索 query "
        "必须保留“中文”或中文主题词，不能自行翻译成英文后丢失语言约束。仅使用宿主 catalog "
        "已配置且授权的中国来源；若没有中国来源，不得伪造或静默改用国际来源，应明确报告来源缺口。\n"
        "可用来源：openalex_cn（…）、bocha_web（…）\n"
        "请基于真实检索结果整理资料；无法取得全文时明确标记为 metadata_only，不要用占位内容或未"
        "核验内容交付。\n"
        "知识库名称：高血压指南库\n知识库描述：心内科\n\n"
        "用户补充：先查国内资料");
    EXPECT_THROW(launcher.consumeNativePrompt(" ", "", "", {}), ZareveArgumentError);

    launcher.markNativeMessageAccepted();
    EXPECT_EQ(launcher.plan()->task.lifecycle(), Lifecycle::running);
    const int afterRun = changes.count();
    launcher.markNativeMessageAccepted();
    EXPECT_EQ(changes.count(), afterRun);
    launcher.markExecutionStopped("   ");
    EXPECT_EQ(launcher.plan()->task.lifecycle(), Lifecycle::running);

    EXPECT_FALSE(launcher.reportRuntimeFailure("zareve_something_else"));
    EXPECT_TRUE(launcher.reportRuntimeFailure("zareve_pipeline_remote_unavailable"));
    EXPECT_EQ(launcher.plan()->task.lifecycle(), Lifecycle::blocked);
    EXPECT_EQ(launcher.plan()->feedback.last(), kRemoteLine);
    EXPECT_FALSE(launcher.reportRuntimeFailure("zareve_pipeline_remote_unavailable"));

    launcher.markNativeMessageAccepted();
    EXPECT_TRUE(launcher.reportRuntimeFailure("zareve_pipeline_remote_unavailable"));
    EXPECT_EQ(launcher.plan()->feedback.count(kRemoteLine), 1);
    launcher.markNativeMessageAccepted();
    launcher.markDraftReady();
    EXPECT_EQ(launcher.plan()->task.lifecycle(), Lifecycle::draftReady);

    ZareveTaskLauncherController empty;
    EXPECT_THROW(empty.consumeNativePrompt("x", "", "", {}), framework::StateError);
}

TEST(ZareveTaskLauncherTest, FailureCodesMapToTheirReasons) {
    using R = ZareveTaskBlockReason;
    const struct {
        QString code;
        std::optional<R> reason;
    } cases[] = {
        {"zareve_authoring.source_original_required", R::sourceOriginalRequired},
        {"zareve_authoring.pipeline_request_not_allowed", R::sourceUnsupported},
        {"zareve_pipeline_quota_exceeded", R::budgetUnavailable},
        {"zareve_authoring.quota_exceeded", R::budgetUnavailable},
        {"zareve_version_conflict", R::versionConflict},
        {"zareve_authoring.version_conflict", R::versionConflict},
        {"zareve_library_forbidden", R::permissionDenied},
        {"zareve_library_not_found", R::permissionDenied},
        {"zareve_authoring.permission_denied", R::permissionDenied},
        {"zareve_pipeline_remote_unavailable", R::remotePipelineUnavailable},
        {"ZAREVE_LIBRARY_FORBIDDEN", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZareveTaskBlockReasonPresentation::fromFailureCode(c.code), c.reason)
            << c.code.toStdString();
    }
}

TEST(ZareveTaskLauncherTest, StateDocumentReadsBackAndRefusesOthers) {
    ZareveTaskLauncherController launcher;
    EXPECT_EQ(launcher.toJson(), std::nullopt);
    launcher.planTask("整理指南", false, "kb-1", Strategy::metadataSearch,
                      Template::guidelineDigest);
    launcher.markNativeMessageAccepted();
    launcher.markExecutionStopped("已停止");
    const Json state = *launcher.toJson();
    std::vector<std::string> keys;
    for (auto it = state.begin(); it != state.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "task", "template", "sourceStrategy",
                                              "feedback"}));
    EXPECT_TRUE(state["task"]["runRef"].is_null());
    EXPECT_EQ(state["task"]["lifecycle"], "blocked");

    ZareveTaskLauncherController restored;
    restored.restore(state, "kb-1");
    EXPECT_EQ(restored.plan(), launcher.plan());
    EXPECT_FALSE(restored.nativeMessageAccepted());
    restored.markNativeMessageAccepted();
    EXPECT_EQ(restored.plan()->task.lifecycle(), Lifecycle::running);

    const struct {
        const char* what;
        std::function<void(Json&)> change;
    } refused[] = {
        {"other library", [](Json& j) { j["task"]["spec"]["libraryId"] = "kb-2"; }},
        {"unknown template", [](Json& j) { j["template"] = "summary"; }},
        {"unknown strategy", [](Json& j) { j["sourceStrategy"] = "webCrawl"; }},
        {"extra task key", [](Json& j) { j["task"]["extra"] = 1; }},
        {"bad run ref", [](Json& j) { j["task"]["runRef"] = "../run"; }},
        {"numeric run ref", [](Json& j) { j["task"]["runRef"] = 3; }},
        {"bad time", [](Json& j) { j["task"]["updatedAt"] = "yesterday"; }},
        {"lifecycle", [](Json& j) { j["task"]["lifecycle"] = "paused"; }},
        {"empty types", [](Json& j) { j["task"]["spec"]["resourceTypes"] = Json::array(); }},
        {"feedback text", [](Json& j) { j["feedback"] = "x"; }},
        {"schema", [](Json& j) { j["schemaVersion"] = "zareve-task-plan/v2"; }},
    };
    for (const auto& r : refused) {
        Json edited = state;
        r.change(edited);
        ZareveTaskLauncherController target;
        target.planTask("保留", false, "kb-1", Strategy::metadataSearch, Template::draftReview);
        const auto kept = target.plan();
        target.restore(edited, "kb-1");
        EXPECT_EQ(target.plan(), kept) << r.what;
    }

    const struct {
        const char* what;
        std::function<void(Json&)> change;
        QString code;
    } readErrors[] = {
        {"bad run ref", [](Json& j) { j["runRef"] = "../run"; },
         "zareve_workbench.library_task_invalid"},
        {"numeric run ref", [](Json& j) { j["runRef"] = 3; },
         "zareve_workbench.task_run_ref_invalid"},
        {"lifecycle", [](Json& j) { j["lifecycle"] = "paused"; },
         "zareve_workbench.invalid_lifecycle"},
        {"time", [](Json& j) { j["updatedAt"] = " "; }, "zareve_workbench.invalid_updatedAt"},
        {"goal", [](Json& j) { j["spec"]["goal"] = " "; }, "zareve_workbench.invalid_goal"},
        {"workbench", [](Json& j) { j["spec"]["targetWorkbenches"] = {"-x"}; },
         "zareve_workbench.invalid_targetWorkbenches"},
        {"schema", [](Json& j) { j["schemaVersion"] = "v2"; },
         "zareve_workbench.unsupported_schema"},
        {"missing key", [](Json& j) { j.erase("runRef"); },
         "zareve_workbench.unknown_or_missing_field"},
    };
    for (const auto& r : readErrors) {
        Json task = state["task"];
        r.change(task);
        QString code;
        try {
            LibraryTask::fromJson(task);
        } catch (const ZareveFormatError& e) {
            code = e.code();
        } catch (const ZareveArgumentError& e) {
            code = e.code();
        }
        EXPECT_EQ(code, r.code) << r.what;
    }
}

}  // namespace
}  // namespace agent_benches
