#include "velmora/core/agent/agent_system_prompt.h"

#include <gtest/gtest.h>

#include "support/print_to.h"
#include "velmora/core/agent/agent_result.h"
#include "velmora/core/agent/velmic_agent.h"

namespace {

using framework::Json;
using velmora::AgentResult;
using velmora::VelmicAgent;

TEST(AgentSystemPromptTest, TheCitationBlockIsTheFixedAssetText) {
    const QString& block = velmora::dataProvenanceCitationBlock();
    EXPECT_EQ(block.size(), 739);
    ASSERT_TRUE(block.startsWith('\n'));
    ASSERT_TRUE(block.endsWith('\n'));
    const QStringList lines = block.mid(1, block.size() - 2).split('\n');
    EXPECT_EQ(lines.size(), 38);
    EXPECT_EQ(lines.first(), "## 数据溯源引用规范");
    EXPECT_EQ(lines.last(), "6. 确保 `## 数据来源` 区块中的条目数量与正文中的脚注一一对应");
}

TEST(AgentSystemPromptTest, JoinsThePromptTheCitationRulesAndTheContractInstruction) {
    velmora::VelmicScenarioOutputContract json;
    json.format = velmora::ScenarioOutputFormat::json;
    const velmora::VelmicScenarioOutputContract text;
    const QString& block = velmora::dataProvenanceCitationBlock();
    const QString instruction =
        "Output must be valid JSON.\nReturn JSON only, without markdown fences or prose.";

    VelmicAgent agent;
    EXPECT_EQ(velmora::buildAgentSystemPrompt(agent, std::nullopt), std::nullopt);
    EXPECT_EQ(velmora::buildAgentSystemPrompt(agent, text), std::nullopt);
    agent.tools = {"write_file"};
    EXPECT_EQ(velmora::buildAgentSystemPrompt(agent, std::nullopt), block);
    agent.systemPrompt = "Be careful.";
    EXPECT_EQ(velmora::buildAgentSystemPrompt(agent, text), "Be careful.\n" + block);
    EXPECT_EQ(velmora::buildAgentSystemPrompt(agent, json),
              "Be careful.\n" + block + "\n" + instruction)
        << "a blank line on each side of the block";
    agent.tools.clear();
    EXPECT_EQ(velmora::buildAgentSystemPrompt(agent, json), "Be careful.\n" + instruction);
}

TEST(AgentResultTest, JsonFormKeepsItsKeysAndDefaults) {
    const AgentResult bare("a", "Agent", true, std::chrono::microseconds(12999));
    const Json json = bare.toJson();
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"agentId", "agentName", "success", "output", "error",
                                              "executionTimeMs", "references", "confidence",
                                              "timestamp"}));
    EXPECT_TRUE(json["output"].is_null());
    EXPECT_TRUE(json["error"].is_null());
    EXPECT_EQ(json["executionTimeMs"], 12) << "whole milliseconds, truncated";
    EXPECT_EQ(json["references"], Json::array());
    EXPECT_EQ(json["confidence"], 1.0);

    const AgentResult structured("a", "Agent", true, std::chrono::microseconds(0), "x",
                                 std::nullopt, Json{{"status", "completed"}});
    EXPECT_EQ(structured.toJson()["structuredOutput"]["status"], "completed");
}

TEST(AgentResultTest, TextFormShowsFiftyCharactersOrTheError) {
    const QString content(80, 'c');
    EXPECT_EQ(AgentResult("a", "Agent", true, {}, content).toString(),
              "AgentResult(agent: Agent (a), success: true, content: " + QString(50, 'c') +
                  "..., confidence: 100%)");
    EXPECT_EQ(AgentResult("a", "Agent", true, {}).toString(),
              "AgentResult(agent: Agent (a), success: true, content: null..., confidence: 100%)");
    EXPECT_EQ(AgentResult("a", "Agent", false, {}, std::nullopt, "boom").toString(),
              "AgentResult(agent: Agent (a), success: false, error: boom)");
}

}  // namespace
