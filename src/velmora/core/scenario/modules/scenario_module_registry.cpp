#include "velmora/core/scenario/modules/scenario_module_registry.h"

#include <QHash>

namespace velmora {
namespace {

using framework::Json;
using Kind = ScenarioModuleRendererKind;

// What sets one built-in module apart; the rest is shared by all of them.
struct BuiltInModule {
    const char* id;
    const char* name;
    const char* description;
    const char* category;
    Kind rendererKind;
    QList<QString> requiredAgentIds;
    QList<QString> requiredSkillIds;
    const char* requiredWorkflowId;
    QList<QString> requiredTriggers;
    bool hasConfigSchema;
    Json configDefaults;
};

ScenarioModuleDefinition definitionOf(const BuiltInModule& module) {
    ScenarioModuleDefinition d;
    d.id = QString::fromUtf8(module.id);
    d.name = QString::fromUtf8(module.name);
    d.description = QString::fromUtf8(module.description);
    d.version = QStringLiteral("1.0.0");
    d.category = QString::fromUtf8(module.category);
    d.rendererKind = module.rendererKind;
    d.lockedFiles = {QStringLiteral("ui/layout.json")};
    d.requiredAgentIds = module.requiredAgentIds;
    d.requiredSkillIds = module.requiredSkillIds;
    d.requiredWorkflowIds = {QString::fromUtf8(module.requiredWorkflowId)};
    d.requiredTriggers = module.requiredTriggers;
    if (module.hasConfigSchema) d.configSchemaPath = QStringLiteral("config.schema.json");
    d.configDefaults = module.configDefaults;
    return d;
}

QList<ScenarioModuleDefinition> builtInModuleDefinitions() {
    const QString manual = QStringLiteral("manual_trigger");
    const QString threshold = QStringLiteral("threshold_trigger");
    const QString main = QStringLiteral("main");
    const QString coordinator = QStringLiteral("cohort-coordinator");
    const BuiltInModule modules[] = {
        {"inquiry-copilot",
         "辅助问诊",
         "实时 ASR 转写、问诊线索抽取、风险提示和问诊摘要生成。",
         "clinical",
         Kind::nativeStrovel,
         {main},
         {QStringLiteral("asr-transcript"), QStringLiteral("inquiry-summary")},
         "inquiry_copilot_workflow",
         {manual, threshold},
         true,
         Json::object({{"asrThreshold", 100},
                       {"analysisMode", "manual"},
                       {"autoTriggerEnabled", true},
                       {"defaultRiskLevel", "pending"}})},
        {"document-generation",
         "文书生成",
         "输入资料、生成草稿、编辑确认和导出文书的固定产品模块。",
         "document",
         Kind::nativeStrovel,
         {main},
         {},
         "document_generation_workflow",
         {manual},
         true,
         Json::object({{"documentType", "clinical_note"}, {"requireManualReview", true}})},
        {"free-chat",
         "自由对话",
         "标准 Chat 产品模块，支持上下文和工具调用。",
         "chat",
         Kind::nativeStrovel,
         {main},
         {},
         "free_chat_workflow",
         {manual},
         false,
         Json::object({{"welcomeMessage", "你好，我可以帮助你做什么？"}, {"allowTools", true}})},
        {"report-review",
         "报告解读",
         "结构化报告浏览、分段解读和综合建议的固定模块。",
         "report",
         Kind::sdui,
         {main},
         {},
         "report_review_workflow",
         {manual},
         false,
         Json::object({{"summaryMode", "expanded"}})},
        {"knowledge-assistant",
         "知识库问答",
         "面向知识检索与问答的固定模块。",
         "knowledge",
         Kind::nativeStrovel,
         {main},
         {},
         "knowledge_assistant_workflow",
         {manual},
         false,
         Json::object({{"knowledgeBaseId", "default"}})},
        {"cohort-setup",
         "Cohort 队列准备",
         "基于 Session 创建 Cohort、完成群体纳入排除与数据完整性预检。",
         "cohort",
         Kind::nativeStrovel,
         {coordinator},
         {QStringLiteral("cohort-context-build")},
         "cohort_setup_workflow",
         {manual},
         true,
         Json::object(
             {{"domain", "clinical"}, {"cohortSource", "manual"}, {"enableAutoPreInsight", true}})},
        {"cohort-pre-insight",
         "Pre-Insight 预分析",
         "会前群体画像、动态亚组、异常检测与主持人议程建议。",
         "cohort",
         Kind::nativeStrovel,
         {coordinator, QStringLiteral("cohort-profile-analyst")},
         {QStringLiteral("cohort-profile-analysis"), QStringLiteral("dynamic-subgroup-detection")},
         "cohort_pre_insight_workflow",
         {manual, threshold},
         false,
         Json::object({{"summaryMode", "group"}, {"focusOnAnomalies", true}})},
        {"cohort-live-session",
         "Live 会话",
         "会中实时数据流、语音、日志和体征的统一时间轴会话。",
         "cohort",
         Kind::nativeStrovel,
         {coordinator},
         {},
         "cohort_live_session_workflow",
         {manual},
         false,
         Json::object({{"timelineWindowMinutes", 180}, {"showTranscript", true}})},
        {"cohort-realtime-analysis",
         "Real-time 实时分析",
         "对新增事件进行增量洞察和实时提醒推送。",
         "cohort",
         Kind::nativeStrovel,
         {QStringLiteral("realtime-alert-agent")},
         {QStringLiteral("realtime-event-merge"), QStringLiteral("anomaly-detection")},
         "cohort_realtime_analysis_workflow",
         {QStringLiteral("event_trigger"), threshold},
         false,
         Json::object({{"alertLevel", "medium"}, {"dedupeWindowSeconds", 30}})},
        {"cohort-post-analysis",
         "Post-Analysis 复盘",
         "会后全量复盘、变化对比、行动清单和建议总结。",
         "cohort",
         Kind::nativeStrovel,
         {QStringLiteral("post-analysis-agent")},
         {QStringLiteral("cohort-report-generation"), QStringLiteral("action-list-generation")},
         "cohort_post_analysis_workflow",
         {manual},
         false,
         Json::object({{"includeTimeline", true}, {"includeActionList", true}})},
        {"cohort-report-builder",
         "报告构建器",
         "生成群体概览、分项分析、建议和行动清单的结构化报告。",
         "cohort",
         Kind::nativeStrovel,
         {QStringLiteral("report-writer")},
         {},
         "cohort_report_builder_workflow",
         {manual},
         false,
         Json::object({{"reportTemplateId", "cohort_default"}, {"requireManualReview", true}})},
        {"cohort-sync-audit",
         "同步与审计",
         "本地归档、云同步队列、冲突处理和审计记录。",
         "cohort",
         Kind::nativeStrovel,
         {},
         {},
         "cohort_sync_audit_workflow",
         {manual},
         false,
         Json::object({{"syncEnabled", false}, {"assetSyncEnabled", false}})},
    };
    QList<ScenarioModuleDefinition> definitions;
    for (const BuiltInModule& module : modules) definitions.append(definitionOf(module));
    return definitions;
}

const QHash<QString, const ScenarioModuleDefinition*>& moduleIndex() {
    static const QHash<QString, const ScenarioModuleDefinition*> index = [] {
        QHash<QString, const ScenarioModuleDefinition*> byId;
        for (const ScenarioModuleDefinition& d : ScenarioModuleRegistry::definitions()) {
            byId.insert(d.id, &d);
        }
        return byId;
    }();
    return index;
}

}  // namespace

const QList<ScenarioModuleDefinition>& ScenarioModuleRegistry::definitions() {
    static const QList<ScenarioModuleDefinition> definitions = builtInModuleDefinitions();
    return definitions;
}

const ScenarioModuleDefinition* ScenarioModuleRegistry::find(QStringView id) {
    const QString key = id.trimmed().toString();
    if (key.isEmpty()) return nullptr;
    return moduleIndex().value(key, nullptr);
}

}  // namespace velmora
