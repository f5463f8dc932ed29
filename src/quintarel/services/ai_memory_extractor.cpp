#include "quintarel/services/ai_memory_extractor.h"

#include <QRegularExpression>
#include <QStringList>
#include <exception>

#include "framework/core/errors.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/services/rule_based_memory_extractor.h"

namespace quintarel {

namespace {

constexpr qsizetype kMinAnswerChars = 20;

const QStringList kTaskLines = {
    QStringLiteral("# 任务要求"),
    QStringLiteral("请根据“当前 Murn 领域与角色上下文”和近期工作活动，生成或更新当前工作空间的 "
                   "MEMORY.md 文件。"),
    QString(),
    QStringLiteral("## 规则"),
    QStringLiteral("1. **硬边界优先**：必须服从 productLine 和 languageType "
                   "的领域边界；不要把不属于该 Murn 职责的内容写入长期记忆"),
    QStringLiteral("2. **角色相关性**：只记录对当前 Murn 长期履职有价值的信息，优先吸收与 "
                   "description、rolePrompt、selectedAgent、skills 匹配的内容"),
    QStringLiteral(
        "3. "
        "**语义提炼**"
        "：提取用户长期偏好、目标、约束、规律、风险提示、待跟进事项，而非罗列一次性对话事实"),
    QStringLiteral("4. **用户信号优先**：用户明确表达的目标、偏好、禁忌、习惯、困难，比 assistant "
                   "的普通措辞更值得记忆"),
    QStringLiteral("5. **技能学习**：如果本轮使用了 skill/tool，只记录对当前 Murn "
                   "后续调用有帮助的方法或注意事项"),
    QStringLiteral("6. **知识合并**：将相似或重复的条目归并，保持文件简洁"),
    QStringLiteral("7. **分类结构**：按以下结构组织（仅写有内容的分类）："),
    QStringLiteral("   - ## 重点事项（当前最重要、最需要持续关注的事项）"),
    QStringLiteral("   - ## 用户偏好与约束（稳定偏好、限制条件、沟通方式）"),
    QStringLiteral("   - ## 近期目标与计划（近期健康目标、行动计划、执行状态）"),
    QStringLiteral("   - ## 待跟进（下次需要追问、复盘或继续执行的事项）"),
    QStringLiteral("   - ## 知识积累（当前 Murn 从工作中提炼的方法、规律、经验）"),
    QStringLiteral("8. **时间标注**：对重要条目标注大致时间（如\"本周\"、\"近日\"）"),
    QStringLiteral("9. **隐私保护**：不要记录身份证、联系方式、密钥等敏感信息"),
    QStringLiteral("10. **专业准确**：使用适合当前领域的准确术语；Care 场景避免医疗诊断结论"),
    QString(),
    QStringLiteral("## 输出要求"),
    QStringLiteral("- 仅输出完整的更新后 MEMORY.md 内容（Markdown 格式）"),
    QStringLiteral("- 不要在输出前后添加任何解释文字"),
    QStringLiteral("- 不要包含 YAML front-matter"),
    QStringLiteral("- 文件开头可以是一级标题（# ）或直接写分类，不要加无关内容"),
};

bool hasSectionLine(const QString& answer) {
    static const QRegularExpression section(QStringLiteral("(^|\\n)## "));
    return section.match(answer).hasMatch();
}

}  // namespace

AiMemoryExtractor::AiMemoryExtractor(Completion complete) : _complete(std::move(complete)) {}

QString AiMemoryExtractor::buildPrompt(const QList<models::MurnActivity>& activities,
                                       const QString& existingMemory,
                                       const std::optional<MurnMemoryProfile>& profile) {
    QString prompt = QStringLiteral(
        "你是一位 AI 工作记忆管理助手，负责为当前 Murn "
        "工作空间维护一份精准、角色感知的长期记忆文件（MEMORY.md）。\n\n");
    if (profile) prompt += profile->toPromptBlock() + QStringLiteral("\n\n");
    prompt += existingMemory.trimmed().isEmpty()
                  ? QStringLiteral("# 现有记忆文件\n（空，首次生成）\n\n")
                  : QStringLiteral("# 现有记忆文件\n") + existingMemory + QStringLiteral("\n\n");
    prompt += QStringLiteral("# 近期工作活动（%1条）\n").arg(activities.size());
    QStringList entries;
    for (const auto& activity : activities) entries.append(activity.toMarkdownEntry());
    prompt += entries.join(u'\n');
    prompt += QStringLiteral("\n\n") + kTaskLines.join(u'\n');
    return prompt;
}

QCoro::Task<QString> AiMemoryExtractor::extract(QList<models::MurnActivity> activities,
                                                QString murnId, QString existingMemory,
                                                std::optional<MurnMemoryProfile> profile) {
    if (activities.isEmpty()) co_return existingMemory;
    qCInfo(lcQuintarel).noquote() << QStringLiteral(
                                         "AiMemoryExtractor: extracting %1 activities for %2")
                                         .arg(activities.size())
                                         .arg(murnId);
    std::exception_ptr failure;
    try {
        QCoro::Task<QString> call = _complete(buildPrompt(activities, existingMemory, profile));
        const QString raw = co_await std::move(call);
        const QString answer = raw.trimmed();
        if (answer.size() >= kMinAnswerChars && hasSectionLine(answer)) co_return answer;
        if (answer.size() < kMinAnswerChars) {
            qCWarning(lcQuintarel).noquote()
                << QStringLiteral("AiMemoryExtractor: result too short (%1 chars), falling back")
                       .arg(answer.size());
        } else {
            qCWarning(lcQuintarel).noquote()
                << "AiMemoryExtractor: result has no section, falling back";
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qCCritical(lcQuintarel).noquote()
            << "AiMemoryExtractor failed: " + framework::errorText(failure);
    QCoro::Task<QString> fallback = _fallback(activities, murnId, existingMemory, profile);
    co_return co_await std::move(fallback);
}

QCoro::Task<QString> AiMemoryExtractor::_fallback(QList<models::MurnActivity> activities,
                                                  QString murnId, QString existingMemory,
                                                  std::optional<MurnMemoryProfile> profile) {
    qCInfo(lcQuintarel).noquote() << "AiMemoryExtractor: falling back to rule-based extractor";
    RuleBasedMemoryExtractor rules;
    QCoro::Task<QString> task = rules.extract(activities, murnId, existingMemory, profile);
    co_return co_await std::move(task);
}

}  // namespace quintarel
