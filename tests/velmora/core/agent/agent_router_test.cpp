#include "velmora/core/agent/agent_router.h"

#include <gtest/gtest.h>

#include <QFile>

#include "velmora/core/agent/agent_registry.h"

namespace {

using velmora::AgentMode;
using velmora::AgentRegistry;
using velmora::AgentRouter;
using velmora::VelmicAgent;

VelmicAgent agentNamed(const QString& id, QList<QString> keywords = {}) {
    VelmicAgent agent;
    agent.id = id;
    agent.name = id;
    agent.keywords = std::move(keywords);
    return agent;
}

QList<QString> idsOf(const QList<VelmicAgent>& agents) {
    QList<QString> ids;
    for (const auto& a : agents) ids.append(a.id);
    return ids;
}

TEST(AgentRegistryTest, StartsWithTheBuiltInAgents) {
    AgentRegistry registry;
    EXPECT_EQ(idsOf(registry.getAllAgents()),
              (QList<QString>{QStringLiteral("general"), QStringLiteral("summary")}));
    EXPECT_EQ(idsOf(registry.getPrimaryAgents()), QList<QString>{QStringLiteral("general")});
    const auto general = registry.getAgent(QStringLiteral("general"));
    ASSERT_TRUE(general);
    EXPECT_EQ(general->keywords.size(), 70);
    EXPECT_EQ(general->tools.size(), 10);
    EXPECT_TRUE(general->builtIn);
    EXPECT_EQ(registry.getAgent(QStringLiteral("summary"))->keywords.size(), 7);
    EXPECT_FALSE(registry.getAgent(QStringLiteral("nobody")));
}

TEST(AgentRegistryTest, BuiltInPromptsOpenAndAreSectionedAsDesigned) {
    AgentRegistry registry;
    const QString general = registry.getAgent(QStringLiteral("general"))->systemPrompt;
    EXPECT_TRUE(
        general.startsWith(QStringLiteral("您是 MorvaNet，一位专业的通用知识工作者 AI 助手。")));
    qsizetype at = 0;
    for (const char* heading :
         {"## 🚨🚨🚨 绝对禁止事项 🚨🚨🚨", "## 📋 工作流程", "## 您的角色", "## 工作原则", "## 工具使用",
          "## 专业工作流程", "## 诊断知识范围", "## 重要提示"}) {
        const qsizetype next = general.indexOf(QString::fromUtf8(heading), at);
        EXPECT_GT(next, at) << heading;
        at = next;
    }
    const QString summary = registry.getAgent(QStringLiteral("summary"))->systemPrompt;
    EXPECT_TRUE(summary.startsWith(QStringLiteral("You are a session summary agent.")));
    at = 0;
    for (const char* heading :
         {"## Your Task", "## Guidelines", "## Output Format", "## Example"}) {
        const qsizetype next = summary.indexOf(QString::fromUtf8(heading), at);
        EXPECT_GT(next, at) << heading;
        at = next;
    }
}

TEST(AgentRegistryTest, ReplacingAnAgentKeepsItsPositionAndPrimaryListFiltersModes) {
    AgentRegistry registry;
    VelmicAgent replacement = agentNamed(QStringLiteral("general"));
    replacement.mode = AgentMode::all;
    registry.registerAgent(replacement);
    VelmicAgent hiddenPrimary = agentNamed(QStringLiteral("hp"));
    hiddenPrimary.mode = AgentMode::primary;
    hiddenPrimary.hidden = true;
    registry.registerAgent(hiddenPrimary);
    VelmicAgent sub = agentNamed(QStringLiteral("sub"));
    sub.mode = AgentMode::subagent;
    registry.registerAgent(sub);
    EXPECT_EQ(idsOf(registry.getAllAgents()),
              (QList<QString>{QStringLiteral("general"), QStringLiteral("summary"),
                              QStringLiteral("hp"), QStringLiteral("sub")}));
    EXPECT_EQ(idsOf(registry.getPrimaryAgents()), QList<QString>{QStringLiteral("general")});
    EXPECT_FALSE(registry.getAgent(QStringLiteral("general"))->builtIn);

    // The replacement is the fallback from then on.
    AgentRouter router(registry);
    const auto chosen =
        router.selectAgent(QStringLiteral("nothing matches"),
                           {agentNamed(QStringLiteral("x")), agentNamed(QStringLiteral("y"))});
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->builtIn);
}

TEST(AgentRouterTest, TokenizerMakesEachIdeographOneToken) {
    EXPECT_EQ(AgentRouter::tokenize(QStringLiteral("评估 patient的  mood,好吗 dsm5")),
              (QList<QString>{QStringLiteral("评"), QStringLiteral("估"), QStringLiteral("patient"),
                              QStringLiteral("的"), QStringLiteral("mood,"), QStringLiteral("好"),
                              QStringLiteral("吗"), QStringLiteral("dsm5")}));
}

TEST(AgentRouterTest, ScoresKeywordsDescriptionAndPrompt) {
    VelmicAgent agent =
        agentNamed(QStringLiteral("a"), {QStringLiteral("Sleep"), QStringLiteral("diary")});
    agent.description = QStringLiteral("Sleep DIARY helper");
    agent.systemPrompt = QStringLiteral("you keep a sleep log");
    // "sleep" equals one keyword exactly (3), the other is absent: (3 + 0) / 2.
    EXPECT_DOUBLE_EQ(AgentRouter::_matchKeywords(QStringLiteral("sleep"), agent), 1.5);
    EXPECT_DOUBLE_EQ(AgentRouter::_matchKeywords(QStringLiteral("my sleep diary"), agent), 1.0);
    // Tokens of two or more characters: "my", "sleep", "diary"; two are in the description.
    EXPECT_DOUBLE_EQ(AgentRouter::_matchDescription(QStringLiteral("my sleep diary"), agent),
                     2.0 / 3);
    // Tokens of three or more: "sleep", "diary"; one is in the prompt. Chinese adds nothing.
    EXPECT_DOUBLE_EQ(AgentRouter::_matchSystemPrompt(QStringLiteral("睡眠 sleep diary"), agent),
                     0.5);
    EXPECT_DOUBLE_EQ(AgentRouter::_matchDescription(QStringLiteral("睡眠"), agent), 0.0);
}

TEST(AgentRouterTest, SelectionEdgeCases) {
    AgentRegistry registry;
    AgentRouter router(registry);
    EXPECT_FALSE(router.selectAgent(QStringLiteral("x"), {}));

    VelmicAgent hidden = agentNamed(QStringLiteral("hidden"));
    hidden.hidden = true;
    EXPECT_EQ(router.selectAgent(QStringLiteral("x"), {hidden})->id, QStringLiteral("hidden"));

    // "诊断" scores 3 / 70 × 0.5 for "general", under the floor: the fallback is "general".
    EXPECT_EQ(router.selectAgent(QStringLiteral("诊断"), registry.getAllAgents())->id,
              QStringLiteral("general"));

    // A tie goes to the earlier candidate; a best agent the registry lacks gives none.
    const VelmicAgent first = agentNamed(QStringLiteral("first"), {QStringLiteral("plan")});
    const VelmicAgent second = agentNamed(QStringLiteral("second"), {QStringLiteral("plan")});
    registry.registerAgent(first);
    registry.registerAgent(second);
    EXPECT_EQ(router.selectAgent(QStringLiteral("plan"), {first, second})->id,
              QStringLiteral("first"));
    EXPECT_EQ(router.selectAgent(QStringLiteral("plan"), {second, first})->id,
              QStringLiteral("second"));
    EXPECT_FALSE(router.selectAgent(
        QStringLiteral("plan"),
        {agentNamed(QStringLiteral("stranger"), {QStringLiteral("plan")}), first}));
}

}  // namespace
