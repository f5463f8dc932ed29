#include "velmora/widgets/harness/widgets/harness_policy_validation.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using velmora::HarnessPolicyDraft;
using QStrings = QList<QString>;

velmora::HarnessPluginPolicyItem plugin(const char* id, const char* group, bool required,
                                        const char* version, QStrings capabilities = {}) {
    velmora::HarnessPluginPolicyItem item = velmora::HarnessPluginPolicyItem::empty();
    item.pluginId = QString::fromUtf8(id);
    item.groupId = QString::fromUtf8(group);
    item.required = required;
    item.version = QString::fromUtf8(version);
    item.requiredCapabilities = std::move(capabilities);
    return item;
}

QStrings issuesOf(const HarnessPolicyDraft& draft, const char* type, const char* platform) {
    return velmora::collectPolicyValidationIssues(draft, QString::fromUtf8(type),
                                                  QString::fromUtf8(platform));
}

TEST(HarnessPolicyValidationTest, EmptyDraftsGiveTheirOneIssue) {
    const HarnessPolicyDraft empty;
    const struct {
        const char* type;
        QStrings issues;
    } cases[] = {
        {"plugin", {"插件策略为空，建议至少包含 morvanet-core"}},
        {"skill", {"技能策略为空"}},
        {"scenario", {"场景策略为空"}},
        {"agent", {"智能体策略为空"}},
        {"tool", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(issuesOf(empty, c.type, "desktop"), c.issues) << c.type;
    EXPECT_EQ(velmora::validatePolicyDraft(empty, QStringLiteral("plugin"), QString()),
              QStringLiteral("插件策略为空，建议至少包含 morvanet-core"));
    EXPECT_EQ(velmora::validatePolicyDraft(empty, QStringLiteral("tool"), QString()), std::nullopt);
}

TEST(HarnessPolicyValidationTest, PluginIssuesComeItemByItem) {
    HarnessPolicyDraft draft;
    draft.pluginItems = {plugin("", "", false, ""), plugin("p1", "g", true, "", {"shell"}),
                         plugin("p2", "g", false, "", {"Shell", "bash"}),
                         plugin(" ", "g", true, "1.0", {"python"})};
    EXPECT_EQ(issuesOf(draft, "plugin", "desktop"),
              (QStrings{"存在空 pluginId",
                        "插件 (未命名) 缺少分组，保存后服务端 Manifest 编译将跳过该条目",
                        "required 插件必须填写 version: p1"}));
    EXPECT_EQ(issuesOf(draft, "plugin", "mobile"),
              (QStrings{"存在空 pluginId",
                        "插件 (未命名) 缺少分组，保存后服务端 Manifest 编译将跳过该条目",
                        "required 插件必须填写 version: p1", "mobile 策略不能声明 shell/python: p1",
                        "mobile 策略不能声明 shell/python:  "}));
    EXPECT_EQ(
        velmora::validatePolicyDraft(draft, QStringLiteral("plugin"), QStringLiteral("mobile")),
        QStringLiteral("存在空 pluginId"));
}

TEST(HarnessPolicyValidationTest, SkillScenarioAndAgentRules) {
    HarnessPolicyDraft draft;
    velmora::HarnessSkillPolicyItem skill = velmora::HarnessSkillPolicyItem::empty();
    skill.skillId = QStringLiteral("s1");
    skill.groupId = QStringLiteral("g");
    skill.requiredCapabilities = {QStringLiteral("shell")};
    velmora::HarnessSkillPolicyItem unnamed = velmora::HarnessSkillPolicyItem::empty();
    draft.skillItems = {skill, unnamed};
    EXPECT_EQ(issuesOf(draft, "skill", "desktop"),
              (QStrings{"存在空 skillId",
                        "技能 (未命名) 缺少分组，保存后服务端 Manifest 编译将跳过该条目"}));
    EXPECT_EQ(issuesOf(draft, "skill", "mobile"),
              (QStrings{"mobile 策略不能声明 shell/python: s1", "存在空 skillId",
                        "技能 (未命名) 缺少分组，保存后服务端 Manifest 编译将跳过该条目"}));

    velmora::HarnessScenarioPolicyItem scenario = velmora::HarnessScenarioPolicyItem::empty();
    scenario.scenarioId = QStringLiteral("sc");
    scenario.required = true;
    scenario.requiredCapabilities = {QStringLiteral("python")};
    draft.scenarioItems = {scenario};
    EXPECT_EQ(issuesOf(draft, "scenario", "mobile"),
              (QStrings{"场景 sc 缺少分组，保存后服务端 Manifest 编译将跳过该条目",
                        "mobile 策略不能声明 shell/python: sc"}));

    velmora::HarnessAgentPolicyItem agent = velmora::HarnessAgentPolicyItem::empty();
    agent.requiredCapabilities = {QStringLiteral("shell")};
    agent.skills = {QStringLiteral("undefined")};
    velmora::HarnessAgentPolicyItem named = agent;
    named.agentId = QStringLiteral("a");
    draft.agentItems = {agent, named};
    EXPECT_EQ(issuesOf(draft, "agent", "mobile"), (QStrings{"存在空 agentId"}));
}

}  // namespace
