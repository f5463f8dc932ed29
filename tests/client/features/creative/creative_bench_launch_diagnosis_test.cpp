#include "client/features/creative/kernel/creative_bench_launch_diagnosis.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/core/errors.h"
#include "velmora/core/scenario/plugin/capability/scenario_app_failure.h"

namespace {

using client::CreativeBenchLaunchDiagnosis;

std::exception_ptr stateError(const char* text) {
    return std::make_exception_ptr(framework::StateError(QString::fromUtf8(text)));
}

TEST(CreativeBenchLaunchDiagnosisTest, EachCodeLandsOnTheFirstRowItContains) {
    struct Case {
        std::exception_ptr error;
        const char* code;
        const char* title;
    };
    const Case cases[] = {
        {stateError("creative_bench.resource_registry_refresh_failed:creative_bench.x disk gone"),
         "creative_bench.resource_registry_refresh_failed", "Scenario 资源注册表不可用"},
        {stateError("creative_bench.provider_not_allowed:policy"),
         "creative_bench.provider_not_allowed", "Scenario manifest 或 Provider 不兼容"},
        {stateError("creative_bench.sandbox_vfs_unavailable"),
         "creative_bench.sandbox_vfs_unavailable", "Sandbox 对话运行时初始化失败"},
        {stateError("creative_bench.workspace_vfs_unavailable"),
         "creative_bench.workspace_vfs_unavailable", "账号工作空间 VFS 初始化失败"},
        {stateError("creative_bench.workspace_account_mismatch"),
         "creative_bench.workspace_account_mismatch", "当前账号工作空间不可用"},
        {stateError("creative_bench.author_unavailable"), "creative_bench.author_unavailable",
         "当前登录账号不可用"},
        {stateError("creative_bench.generation_package_closure_invalid"),
         "creative_bench.generation_package_closure_invalid", "Scenario Agent 或 Skill 配套不完整"},
        {stateError("creative_bench.generation_resolution_invalid"),
         "creative_bench.generation_resolution_invalid", "Scenario 生成契约不兼容"},
        {stateError("wrapped: zareve.research.snapshot_unavailable then creative_bench.page_x"),
         "zareve.research.snapshot_unavailable", "Zareve 发布快照不可用"},
        {stateError("creative_bench.page_disposed"), "creative_bench.page_disposed",
         "创作工作台启动校验失败"},
        {std::make_exception_ptr(std::invalid_argument("creative_bench.host.binding_invalid")),
         "creative_bench.host.binding_invalid", "创作工作台启动校验失败"},
        {std::make_exception_ptr(velmora::ScenarioAppFailure(
             velmora::ScenarioAppFailureCode::activationFailed, "Scenario activation failed: x")),
         "creative_bench.unknown", "创作工作台启动校验失败"},
        {std::make_exception_ptr(42), "creative_bench.unknown", "创作工作台启动校验失败"},
        {nullptr, "creative_bench.unknown", "创作工作台启动校验失败"},
        {stateError("Creative_Bench.scenario_unavailable"), "creative_bench.unknown",
         "创作工作台启动校验失败"},
    };
    for (const Case& c : cases) {
        const auto diagnosis = CreativeBenchLaunchDiagnosis::from(c.error);
        EXPECT_EQ(diagnosis.code, QString::fromUtf8(c.code)) << c.code;
        EXPECT_EQ(diagnosis.title, QString::fromUtf8(c.title)) << c.code;
        EXPECT_FALSE(diagnosis.detail.isEmpty());
        EXPECT_FALSE(diagnosis.action.isEmpty());
    }
    const auto ambiguous =
        CreativeBenchLaunchDiagnosis::from(stateError("creative_bench.scenario_ambiguous"));
    EXPECT_EQ(ambiguous.action,
              QStringLiteral("在“配套”中清理重复启用的 Scenario 版本并重新同步。"));
}

}  // namespace
