#include "velmora/widgets/harness/widgets/harness_policy_content.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using velmora::HarnessPolicyDraft;
using QStrings = QList<QString>;

HarnessPolicyDraft draftOf(const QString& type, const char* content) {
    HarnessPolicyDraft draft;
    velmora::applyPolicyContentFromJson(draft, type, QString::fromUtf8(content));
    return draft;
}

TEST(HarnessPolicyContentTest, UnreadableContentLeavesAnEmptyDraft) {
    const char* contents[] = {
        "",
        "   ",
        "{}",
        R"({"skills": [{"skillId": "s"}]})",
        "[]",
        "null",
        "nope",
        R"({"plugins": {"pluginId": "a"}})",
        R"({"plugins": [1, "x"]})",
    };
    for (const char* content : contents) {
        HarnessPolicyDraft draft;
        draft.pluginItems.append(velmora::HarnessPluginPolicyItem::empty());
        draft.expandedPluginItems.insert(0);
        draft.agentItems.append(velmora::HarnessAgentPolicyItem::empty());
        velmora::applyPolicyContentFromJson(draft, QStringLiteral("plugin"),
                                            QString::fromUtf8(content));
        EXPECT_EQ(draft, HarnessPolicyDraft{}) << content;
    }
    HarnessPolicyDraft draft;
    velmora::applyPolicyContentFromJson(draft, QStringLiteral("plugin"), std::nullopt);
    EXPECT_EQ(draft, HarnessPolicyDraft{});
    EXPECT_EQ(draftOf(QStringLiteral("tool"), R"({"tools": [{}]})"), HarnessPolicyDraft{});
}

TEST(HarnessPolicyContentTest, PluginItemsAreReadTolerantly) {
    const HarnessPolicyDraft draft = draftOf(QStringLiteral("plugin"),
                                             R"({"plugins": [1, "x", {"pluginId": "a"},
                    {"pluginId": 7, "groupId": null, "version": " 1.0 ", "required": "true",
                     "enabled": 0, "requiredCapabilities": ["shell", null, 3, true, ""],
                     "allowedPlatforms": "desktop"},
                    {"pluginId": "b", "required": true, "enabled": false}]})");
    ASSERT_EQ(draft.pluginItems.size(), 3);
    const auto& bare = draft.pluginItems[0];
    EXPECT_EQ(bare.pluginId, u"a");
    EXPECT_TRUE(bare.groupId.isEmpty());
    EXPECT_TRUE(bare.version.isEmpty());
    EXPECT_TRUE(bare.requiredCapabilities.isEmpty());
    EXPECT_TRUE(bare.allowedPlatforms.isEmpty());
    EXPECT_FALSE(bare.required);
    EXPECT_TRUE(bare.enabled);
    const auto& loose = draft.pluginItems[1];
    EXPECT_EQ(loose.pluginId, u"7");
    EXPECT_EQ(loose.version, u" 1.0 ");
    EXPECT_EQ(loose.requiredCapabilities, (QStrings{"shell", "3", "true", ""}));
    EXPECT_FALSE(loose.required);
    EXPECT_TRUE(loose.enabled);
    EXPECT_TRUE(draft.pluginItems[2].required);
    EXPECT_FALSE(draft.pluginItems[2].enabled);
}

TEST(HarnessPolicyContentTest, ScenarioTextSwitchesAreNoBooleans) {
    const HarnessPolicyDraft draft =
        draftOf(QStringLiteral("scenario"),
                R"({"scenarios": [{"scenarioId": "s", "required": "true", "enabled": "false",
                            "scenarioName": "", "description": null}]})");
    ASSERT_EQ(draft.scenarioItems.size(), 1);
    const auto& item = draft.scenarioItems[0];
    EXPECT_FALSE(item.required);
    EXPECT_TRUE(item.enabled);
    EXPECT_EQ(item.scenarioName, QString());
    EXPECT_EQ(item.description, std::nullopt);
    EXPECT_EQ(velmora::buildPolicyContentJson(draft, QStringLiteral("scenario")),
              QStringLiteral(R"({"scenarios":[{"scenarioId":"s","groupId":"","version":"",)"
                             R"("requiredCapabilities":[],"allowedPlatforms":[],)"
                             R"("required":false,"enabled":true}]})"));
}

TEST(HarnessPolicyContentTest, AgentDefaultsAndPriorities) {
    const struct {
        const char* priority;
        qint64 read;
    } cases[] = {{"5", 5},        {"\"7\"", 7}, {"5.0", 0}, {"\"5.0\"", 0},
                 {"\"high\"", 0}, {"null", 0},  {"-3", -3}};
    for (const auto& c : cases) {
        const QByteArray content =
            QByteArray(R"({"agents": [{"agentId": "a", "priority": )") + c.priority + "}]}";
        const HarnessPolicyDraft draft = draftOf(QStringLiteral("agent"), content.constData());
        ASSERT_EQ(draft.agentItems.size(), 1) << c.priority;
        EXPECT_EQ(draft.agentItems[0].priority, c.read) << c.priority;
    }
    const HarnessPolicyDraft draft = draftOf(
        QStringLiteral("agent"), R"({"agents": [{"agentId": "a", "agentName": "", "icon": ""}]})");
    const auto& agent = draft.agentItems.at(0);
    EXPECT_EQ(agent.model, u"gpt-5.2");
    EXPECT_EQ(agent.mode, u"primary");
    EXPECT_EQ(agent.agentName, QString());
    EXPECT_EQ(agent.icon, std::nullopt);
    EXPECT_TRUE(agent.requiredCapabilities.isEmpty());
    EXPECT_EQ(velmora::buildPolicyContentJson(draft, QStringLiteral("agent")),
              QStringLiteral(R"({"agents":[{"agentId":"a","tools":[],"skills":[],)"
                             R"("deniedTools":[],"model":"gpt-5.2","mode":"primary",)"
                             R"("priority":0,"requiredCapabilities":[]}]})"));
}

TEST(HarnessPolicyContentTest, NewItemsWriteEveryKey) {
    HarnessPolicyDraft draft;
    draft.pluginItems.append(velmora::HarnessPluginPolicyItem::empty());
    EXPECT_EQ(velmora::buildPolicyContentJson(draft, QStringLiteral("plugin")),
              QStringLiteral(R"({"plugins":[{"pluginId":"","groupId":"","version":"",)"
                             R"("requiredCapabilities":[],"allowedPlatforms":["desktop"],)"
                             R"("required":false,"enabled":true}]})"));
    draft.agentItems.append(velmora::HarnessAgentPolicyItem::empty());
    draft.agentItems[0].agentName = QStringLiteral("助手");
    draft.agentItems[0].icon = QStringLiteral("bot");
    EXPECT_EQ(velmora::buildPolicyContentJson(draft, QStringLiteral("agent"), true),
              QStringLiteral("{\n  \"agents\": [\n    {\n      \"agentId\": \"\",\n"
                             "      \"agentName\": \"助手\",\n      \"icon\": \"bot\",\n"
                             "      \"tools\": [],\n      \"skills\": [],\n"
                             "      \"deniedTools\": [],\n      \"model\": \"gpt-5.2\",\n"
                             "      \"mode\": \"primary\",\n      \"priority\": 0,\n"
                             "      \"requiredCapabilities\": [\n        \"local_fs\"\n"
                             "      ]\n    }\n  ]\n}"));
    EXPECT_EQ(velmora::buildPolicyContentJson(HarnessPolicyDraft{}, QStringLiteral("skill")),
              QStringLiteral(R"({"skills":[]})"));
    EXPECT_EQ(velmora::buildPolicyContentJson(draft, QStringLiteral("tool")), std::nullopt);
}

TEST(HarnessPolicyContentTest, RereadingKeepsOrderAndDropsUnknownKeys) {
    const HarnessPolicyDraft draft = draftOf(QStringLiteral("skill"),
                                             R"({"plugins": [{"pluginId": "p"}],
            "skills": [{"note": "x", "skillId": "b", "enabled": false, "version": "2"},
                       {"skillId": "a", "groupId": "g", "allowedPlatforms": ["mobile"]}]})");
    const auto written = velmora::buildPolicyContentJson(draft, QStringLiteral("skill"));
    EXPECT_EQ(written,
              QStringLiteral(R"({"skills":[{"skillId":"b","groupId":"","version":"2",)"
                             R"("requiredCapabilities":[],"allowedPlatforms":[],"enabled":false},)"
                             R"({"skillId":"a","groupId":"g","version":"",)"
                             R"("requiredCapabilities":[],"allowedPlatforms":["mobile"],)"
                             R"("enabled":true}]})"));
    HarnessPolicyDraft reread;
    velmora::applyPolicyContentFromJson(reread, QStringLiteral("skill"), written);
    EXPECT_EQ(reread, draft);
    EXPECT_TRUE(draft.pluginItems.isEmpty());
}

}  // namespace
