#include "velmora/core/scenario/modules/scenario_module_registry.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using velmora::ScenarioModuleRegistry;

TEST(ScenarioModuleRegistryTest, HoldsTheTwelveBuiltInModulesInOrderWithTheSharedSettings) {
    QStringList ids;
    for (const auto& d : ScenarioModuleRegistry::definitions()) {
        ids << d.id;
        EXPECT_EQ(d.version, QStringLiteral("1.0.0"));
        EXPECT_EQ(d.lockedFiles, QList<QString>{QStringLiteral("ui/layout.json")});
        EXPECT_EQ(d.editableScopes, velmora::ScenarioModuleEditableScopes{});
        EXPECT_EQ(d.metadata, framework::Json::object());
        EXPECT_EQ(d.requiredWorkflowIds.size(), 1);
        EXPECT_EQ(d.rendererKind == velmora::ScenarioModuleRendererKind::sdui,
                  d.id == QStringLiteral("report-review"))
            << d.id.toStdString();
    }
    EXPECT_EQ(
        ids, (QStringList{"inquiry-copilot", "document-generation", "free-chat", "report-review",
                          "knowledge-assistant", "cohort-setup", "cohort-pre-insight",
                          "cohort-live-session", "cohort-realtime-analysis", "cohort-post-analysis",
                          "cohort-report-builder", "cohort-sync-audit"}));
}

TEST(ScenarioModuleRegistryTest, FindsByTheTrimmedIdComparedExactly) {
    for (const auto& d : ScenarioModuleRegistry::definitions()) {
        EXPECT_EQ(ScenarioModuleRegistry::find(d.id), &d);
    }
    const auto* freeChat = ScenarioModuleRegistry::find(u"  free-chat\t");
    ASSERT_NE(freeChat, nullptr);
    EXPECT_EQ(freeChat->id, QStringLiteral("free-chat"));
    EXPECT_EQ(ScenarioModuleRegistry::find(u"FREE-CHAT"), nullptr);
    EXPECT_EQ(ScenarioModuleRegistry::find(u"   "), nullptr);
    EXPECT_EQ(ScenarioModuleRegistry::find(u"unknown-module"), nullptr);
}

TEST(ScenarioModuleRegistryTest, WritesOptionalKeysOnlyWhenSetAndEmptyListsAlways) {
    EXPECT_EQ(
        ScenarioModuleRegistry::find(u"inquiry-copilot")->toJson().dump(),
        R"({"id":"inquiry-copilot","name":"辅助问诊","description":"实时 ASR 转写、问诊线索抽取、风险提示和问诊摘要生成。",)"
        R"("version":"1.0.0","category":"clinical","rendererKind":"nativeStrovel",)"
        R"("lockedFiles":["ui/layout.json"],"editableScopes":{"agents":true,"skills":true,)"
        R"("schemas":true,"ui":false,"workflow":"moduleConfigOnly"},"requiredAgentIds":["main"],)"
        R"("requiredSkillIds":["asr-transcript","inquiry-summary"],)"
        R"("requiredWorkflowIds":["inquiry_copilot_workflow"],)"
        R"("requiredTriggers":["manual_trigger","threshold_trigger"],)"
        R"("configSchemaPath":"config.schema.json","configDefaults":{"asrThreshold":100,)"
        R"("analysisMode":"manual","autoTriggerEnabled":true,"defaultRiskLevel":"pending"}})");
    const framework::Json freeChat = ScenarioModuleRegistry::find(u"free-chat")->toJson();
    EXPECT_FALSE(freeChat.contains("configSchemaPath"));
    EXPECT_FALSE(freeChat.contains("metadata"));
    EXPECT_EQ(freeChat["configDefaults"]["welcomeMessage"], "你好，我可以帮助你做什么？");
    const framework::Json audit = ScenarioModuleRegistry::find(u"cohort-sync-audit")->toJson();
    EXPECT_EQ(audit["requiredAgentIds"], framework::Json::array());
    EXPECT_EQ(audit["requiredSkillIds"], framework::Json::array());
    EXPECT_EQ(audit["configDefaults"].dump(), R"({"syncEnabled":false,"assetSyncEnabled":false})");
    EXPECT_EQ(ScenarioModuleRegistry::find(u"cohort-live-session")
                  ->configDefaults["timelineWindowMinutes"]
                  .is_number_integer(),
              true);
}

}  // namespace
