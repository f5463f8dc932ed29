#include <gtest/gtest.h>

#include "framework/core/json/format_error.h"
#include "framework/core/json/json.h"
#include "velmora/core/plugin/agent_component.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/plugin/plugin_metadata.h"
#include "velmora/core/plugin/skill_component.h"

namespace {

using framework::Json;
using velmora::AgentComponent;
using velmora::PluginMetadata;

AgentComponent agent(const QString& frontMatter) {
    return AgentComponent::fromMarkdown(QStringLiteral("/p/agents/helper.md"),
                                        "---\n" + frontMatter + "\n---\nbody");
}

TEST(PluginComponentsTest, AgentDefaultsListsAndProfiles) {
    const AgentComponent plain = agent(QStringLiteral("description: d"));
    EXPECT_EQ(plain.name, QStringLiteral("helper"));
    EXPECT_EQ(plain.model, QStringLiteral("sonnet"));
    EXPECT_EQ(plain.mode, QStringLiteral("all"));

    EXPECT_EQ(agent("tools: read, write, , grep").tools, (QList<QString>{"read", "write", "grep"}));
    EXPECT_EQ(agent("tools: [' a ']").tools, QList<QString>{" a "});
    EXPECT_TRUE(agent("keywords: a, b").keywords.isEmpty());
    EXPECT_EQ(agent("keywords: {zh: [a, b], en: [c], x: y}").keywords,
              (QList<QString>{"a", "b", "c"}));
    const AgentComponent profiled =
        agent("tools: [read, write]\ncapabilityProfiles: {review: [read], edit: [read, bash]}");
    EXPECT_EQ(profiled.capabilityProfiles.keys(), QList<QString>{"review"});
    EXPECT_THROW(agent("model: 3"), framework::FormatError);
}

TEST(PluginComponentsTest, CarriageReturnFilesHaveNoFrontMatter) {
    const QString text = "---\r\nname: x\r\n---\r\nbody";
    const AgentComponent a = AgentComponent::fromMarkdown("/p/agents/cr.md", text);
    EXPECT_EQ(a.name, QStringLiteral("cr"));
    EXPECT_EQ(a.content, text);
    EXPECT_EQ(velmora::CommandComponent::fromMarkdown("/p/commands/cr.md", text).name,
              QStringLiteral("cr"));
    try {
        velmora::SkillComponent::fromMarkdown("/p/skills/cr.md", text);
        FAIL() << "expected a format error";
    } catch (const framework::FormatError& e) {
        EXPECT_STREQ(e.what(), "SkillComponent requires name in frontmatter");
    }
}

TEST(PluginComponentsTest, ToolConfigsAreFoundExactlyThenLowerCasedThenWithoutDashes) {
    const auto metadataOf = [](const QList<const char*>& names) {
        Json configs = Json::array();
        for (const char* name : names) configs.push_back({{"name", name}});
        return PluginMetadata::fromJson(Json{{"name", "p"}, {"version", "1"}, {"agents", configs}});
    };
    const auto find = [](const PluginMetadata& metadata, const QString& agent) {
        const auto config = velmora::PluginLoader::findAgentToolConfig(metadata, agent);
        return config ? config->name : QStringLiteral("<none>");
    };
    const PluginMetadata dashed = metadataOf({"Data-Analyst"});
    EXPECT_EQ(find(dashed, "data-analyst"), QStringLiteral("Data-Analyst"));
    EXPECT_EQ(find(dashed, "dataanalyst"), QStringLiteral("Data-Analyst"));
    EXPECT_EQ(find(dashed, "other"), QStringLiteral("<none>"));
    EXPECT_EQ(find(metadataOf({"Data-Analyst", "dataanalyst", "data-analyst"}), "data-analyst"),
              QStringLiteral("data-analyst"));

    velmora::AgentComponent agent;
    agent.tools = {"a", "b"};
    velmora::AgentToolConfig config;
    config.tools = {"b", "c"};
    config.model = QStringLiteral("opus");
    const auto merged = velmora::PluginLoader::mergeAgentToolConfig(agent, config);
    EXPECT_EQ(merged.tools, (QList<QString>{"a", "b", "c"}));
    EXPECT_EQ(merged.model, QStringLiteral("opus"));
    EXPECT_EQ(merged.mode, QStringLiteral("all"));
}

TEST(PluginComponentsTest, MetadataReadsAgentsByTheirFirstElement) {
    const Json base{{"name", "p"}, {"version", "1"}};
    const auto with = [&](const Json& agents) {
        Json j = base;
        j["agents"] = agents;
        return PluginMetadata::fromJson(j);
    };
    EXPECT_EQ(with(Json{"a", "b"}).agents, (QList<QString>{"a", "b"}));
    EXPECT_EQ(with(Json{{{"name", "a"}, {"tools", {"t"}}}}).agentConfigs->size(), 1);
    for (const Json& neither : {Json::array(), Json{1, "a"}}) {
        const PluginMetadata m = with(neither);
        EXPECT_FALSE(m.agents || m.agentConfigs);
    }
    EXPECT_THROW(with(Json{{{"name", "  "}}}), framework::FormatError);
    EXPECT_THROW(PluginMetadata::fromJson(Json{{"name", "p"}}), framework::JsonTypeError);
    EXPECT_THROW(PluginMetadata::fromJson(Json{{"pluginId", 3}, {"version", "1"}}),
                 framework::JsonTypeError);
    const PluginMetadata read = PluginMetadata::fromJson(
        Json{{"pluginId", "p"}, {"version", "1"}, {"author", {{"name", "a"}}}, {"skills", {"s"}}});
    EXPECT_EQ(read.name, QStringLiteral("p"));
    EXPECT_EQ(PluginMetadata::fromJson(read.toJson()), read);
}

}  // namespace
