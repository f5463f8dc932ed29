#include "velmora/widgets/harness/widgets/harness_policy_validation.h"

namespace velmora {

namespace {

// Letter case counts: "Shell" and "bash" are not refused on mobile.
bool requiresRiskyCapability(const QList<QString>& capabilities) {
    return capabilities.contains(QStringLiteral("shell")) ||
           capabilities.contains(QStringLiteral("python"));
}

QString missingGroupIssue(const char* kind, const QString& id) {
    return QString::fromUtf8(kind) + u' ' + (id.isEmpty() ? QStringLiteral("(未命名)") : id) +
           QStringLiteral(" 缺少分组，保存后服务端 Manifest 编译将跳过该条目");
}

// The rules plug-ins, skills and scenarios share, after the type's own id rule.
template <class Item>
void collectPackageItemIssues(QList<QString>& issues, const Item& item, const QString& id,
                              const char* idName, const char* kind, bool mobile,
                              bool versionRequired) {
    if (id.isEmpty()) issues.append(QStringLiteral("存在空 ") + QString::fromUtf8(idName));
    if (item.groupId.isEmpty()) issues.append(missingGroupIssue(kind, id));
    if (versionRequired && item.version.isEmpty()) {
        issues.append(QStringLiteral("required 插件必须填写 version: ") + id);
    }
    if (mobile && requiresRiskyCapability(item.requiredCapabilities)) {
        issues.append(QStringLiteral("mobile 策略不能声明 shell/python: ") + id);
    }
}

}  // namespace

QList<QString> collectPolicyValidationIssues(const HarnessPolicyDraft& draft,
                                             const QString& policyType,
                                             const QString& clientPlatform) {
    const bool mobile = clientPlatform == u"mobile";
    QList<QString> issues;
    if (policyType == u"plugin") {
        if (draft.pluginItems.isEmpty()) {
            return {QStringLiteral("插件策略为空，建议至少包含 morvanet-core")};
        }
        for (const HarnessPluginPolicyItem& item : draft.pluginItems) {
            collectPackageItemIssues(issues, item, item.pluginId, "pluginId", "插件", mobile,
                                     item.required);
        }
    } else if (policyType == u"skill") {
        if (draft.skillItems.isEmpty()) return {QStringLiteral("技能策略为空")};
        for (const HarnessSkillPolicyItem& item : draft.skillItems) {
            collectPackageItemIssues(issues, item, item.skillId, "skillId", "技能", mobile, false);
        }
    } else if (policyType == u"scenario") {
        if (draft.scenarioItems.isEmpty()) return {QStringLiteral("场景策略为空")};
        for (const HarnessScenarioPolicyItem& item : draft.scenarioItems) {
            collectPackageItemIssues(issues, item, item.scenarioId, "scenarioId", "场景", mobile,
                                     false);
        }
    } else if (policyType == u"agent") {
        if (draft.agentItems.isEmpty()) return {QStringLiteral("智能体策略为空")};
        for (const HarnessAgentPolicyItem& item : draft.agentItems) {
            if (item.agentId.isEmpty()) issues.append(QStringLiteral("存在空 agentId"));
        }
    }
    return issues;
}

std::optional<QString> validatePolicyDraft(const HarnessPolicyDraft& draft,
                                           const QString& policyType,
                                           const QString& clientPlatform) {
    const QList<QString> issues = collectPolicyValidationIssues(draft, policyType, clientPlatform);
    if (issues.isEmpty()) return std::nullopt;
    return issues.first();
}

}  // namespace velmora
