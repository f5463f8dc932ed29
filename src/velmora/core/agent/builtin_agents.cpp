#include "velmora/core/agent/builtin_agents.h"

#include <QFile>

#include "framework/core/errors.h"
#include "framework/utils/asset_path.h"

namespace velmora {

namespace {

QString builtInPrompt(const QString& asset) {
    QFile file(framework::resolveAssetPath(asset));
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(
            QStringLiteral("cannot read %1: %2").arg(asset, file.errorString()));
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

QList<QString> texts(std::initializer_list<const char*> items) {
    QList<QString> out;
    for (const char* item : items) out.append(QString::fromUtf8(item));
    return out;
}

VelmicAgent generalAgent() {
    VelmicAgent agent;
    agent.id = QStringLiteral("general");
    agent.name = QStringLiteral("通用助手");
    agent.description =
        QStringLiteral("通用知识工作者 AI 助手，支持临床医生、咨询师、教学等多领域专业工作。");
    agent.tools = texts({"read_file", "write_file", "create_file", "edit_file", "glob", "grep",
                         "skill", "todoread", "todowrite", "task"});
    agent.model = QStringLiteral("sonnet");
    agent.color = QStringLiteral("#3B82F6");
    agent.systemPrompt = builtInPrompt(QStringLiteral("assets/agents/general_system_prompt.md"));
    agent.maxTokens = 4096;
    agent.temperature = 0.7;
    agent.mode = AgentMode::primary;
    agent.builtIn = true;
    agent.keywords =
        texts({"诊断",        "症状",       "患者",     "病历",    "评估",        "治疗",
               "药物",        "抑郁",       "焦虑",     "失眠",    "精神",        "心理",
               "情绪",        "咨询",       "辅导",     "教育",    "教学",        "课程",
               "学习",        "diagnosis",  "patient",  "symptom", "clinical",    "mental",
               "psychiatric", "education",  "teaching", "course",  "learning",    "training",
               "student",     "医生",       "护士",     "护理",    "复诊",        "随访",
               "初诊",        "病史",       "家族史",   "用药",    "教师",        "教授",
               "学生",        "考试",       "论文",     "研究",    "课题",        "教案",
               "培训",        "精神分裂",   "双相",     "躁狂",    "幻觉",        "妄想",
               "强迫",        "恐惧",       "惊恐",     "创伤",    "personality", "disorder",
               "cognitive",   "behavioral", "therapy",  "dsm",     "icd",         "量表",
               "mood",        "药物治疗",   "心理咨询", "副作用"});
    return agent;
}

VelmicAgent summaryAgent() {
    VelmicAgent agent;
    agent.id = QStringLiteral("summary");
    agent.name = QStringLiteral("summary");
    agent.description = QStringLiteral("Generate concise summaries of sessions");
    agent.model = QStringLiteral("haiku");
    agent.systemPrompt = builtInPrompt(QStringLiteral("assets/agents/summary_system_prompt.md"));
    agent.maxTokens = 2048;
    agent.temperature = 0.5;
    agent.mode = AgentMode::primary;
    agent.hidden = true;
    agent.builtIn = true;
    agent.keywords = texts({"总结", "摘要", "汇总", "回顾", "summary", "summarize", "recap"});
    return agent;
}

}  // namespace

QList<VelmicAgent> builtInAgents() { return {generalAgent(), summaryAgent()}; }

}  // namespace velmora
