#include "velmora/core/toolbox/task_tool.h"

#include <gtest/gtest.h>

#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/core/agent/agent_executor.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/support/agent_run_fixture.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::AgentMode;
using velmora::TaskTool;
using velmora::ToolExecutionResult;
using velmora::VelmicAgent;
using velmora_testing::answer;
using velmora_testing::toolCall;

VelmicAgent subagent(const QString& id, const QString& description, bool hidden = false) {
    VelmicAgent agent;
    agent.id = id;
    agent.name = id.toUpper();
    agent.description = description;
    agent.mode = AgentMode::subagent;
    agent.hidden = hidden;
    agent.model = QStringLiteral("deepseek/deepseek-chat");
    return agent;
}

std::shared_ptr<velmora::AgentRegistry> registryWith(const QList<VelmicAgent>& agents) {
    auto registry = std::make_shared<velmora::AgentRegistry>();
    for (const VelmicAgent& agent : agents) registry->registerAgent(agent);
    return registry;
}

TEST(TaskToolTest, ListsTheVisibleSubagentsInDescriptionAndSchema) {
    TaskTool empty(registryWith({}), nullptr, nullptr);
    EXPECT_TRUE(empty.description().contains("Available subagents:\n\nUsage tips:\n"));
    EXPECT_TRUE(
        empty.description().endsWith("- The subagent will work autonomously and return "
                                     "results\n"));
    EXPECT_EQ(empty.inputSchema()["properties"]["subagent_type"]["enum"], Json::array());
    EXPECT_EQ(empty.inputSchema()["required"], Json({"subagent_type", "prompt"}));

    TaskTool tool(registryWith({subagent("coder", "Writes code. Also tests it."),
                                subagent("reader", "Reads files without a full stop"),
                                subagent("ghost", "Hidden.", true)}),
                  nullptr, nullptr);
    EXPECT_TRUE(tool.description().contains(
        "Available subagents:\n\n- **coder**: Writes code\n\n- **reader**: Reads files without a "
        "full stop\n\nUsage tips:\n"));
    EXPECT_EQ(tool.inputSchema()["properties"]["subagent_type"]["enum"], Json({"coder", "reader"}));
    EXPECT_EQ(tool.inputSchema()["properties"]["model"]["enum"], Json({"sonnet", "haiku", "opus"}));
}

TEST(TaskToolTest, ValidatesTheSubagentByRegistryAndMode) {
    TaskTool tool(registryWith({subagent("coder", "c"), subagent("ghost", "g", true)}), nullptr,
                  nullptr);
    EXPECT_TRUE(tool.validateParameters(Json{{"subagent_type", "coder"}, {"prompt", "p"}}));
    EXPECT_TRUE(tool.validateParameters(Json{{"subagent_type", "ghost"}, {"prompt", "p"}}))
        << "a hidden subagent named explicitly passes";
    EXPECT_FALSE(tool.validateParameters(Json{{"subagent_type", "general"}, {"prompt", "p"}}))
        << "a primary agent is not a subagent";
    EXPECT_FALSE(tool.validateParameters(Json{{"subagent_type", "coder"}, {"prompt", ""}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"subagent_type", "nobody"}, {"prompt", "p"}}));
    EXPECT_THROW(tool.validateParameters(Json{{"subagent_type", 3}, {"prompt", "p"}}),
                 framework::JsonTypeError);
}

TEST(TaskToolTest, WithoutAnExecutorAnswersAMockEchoOfThePrompt) {
    TaskTool tool(registryWith({subagent("coder", "c")}), nullptr, nullptr);
    const QString prompt(501, 'p');
    const ToolExecutionResult mock =
        runTask(tool.execute(Json{{"subagent_type", "coder"}, {"prompt", prompt}}, {}));
    EXPECT_FALSE(mock.isError());
    EXPECT_EQ(mock.title(), "Subagent (Mock): CODER");
    EXPECT_TRUE(
        mock.output().startsWith("<subagent_result agent=\"coder\">\n\n**Agent**: CODER\n"));
    EXPECT_TRUE(mock.output().endsWith("**Prompt received**:\n" + QString(500, 'p') +
                                       "...\n\n</subagent_result>\n"));
    const ToolExecutionResult missing =
        runTask(tool.execute(Json{{"subagent_type", "general"}, {"prompt", "p"}}, {}));
    EXPECT_EQ(missing.title(), "Validation Error");
}

class TaskToolRunTest : public velmora_testing::AgentRunTest {
protected:
    void SetUp() override {
        AgentRunTest::SetUp();
        VelmicAgent delegate = subagent("delegate", "Delegates.");
        delegate.tools = {"task"};
        registry = registryWith({subagent("coder", "Codes."), delegate});
        tools->setAgentDependencies(executor, registry, "deepseek-chat", "deepseek");
    }
    ToolExecutionResult task(const char* type, const char* prompt, Json more = Json::object()) {
        Json params = {{"subagent_type", type}, {"prompt", prompt}};
        for (const auto& [key, value] : more.items()) params[key] = value;
        return runTask(tools->executeTool("task", params, {}));
    }
    std::shared_ptr<velmora::AgentRegistry> registry;
};

TEST_F(TaskToolRunTest, RunsTheSubagentAndWrapsItsOutput) {
    auto registered = std::dynamic_pointer_cast<TaskTool>(tools->getTool("task"));
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->currentModelId, "deepseek/deepseek-chat");

    script(answer("patched the parser"));
    const ToolExecutionResult done = task("coder", "fix it");
    EXPECT_FALSE(done.isError());
    EXPECT_EQ(done.title(), "Subagent: CODER");
    EXPECT_TRUE(done.output().startsWith(
        "<subagent_result agent=\"coder\">\n\n**Agent**: CODER\n**Duration**: "));
    EXPECT_TRUE(
        done.output().endsWith("s\n\n**Result**:\npatched the parser\n\n</subagent_result>\n"));
    EXPECT_EQ(server->llm().requests().last().body()["messages"][0]["content"], "fix it");

    const ToolExecutionResult failed = task("coder", "fix it", {{"model", "nobody/x"}});
    EXPECT_TRUE(failed.isError());
    EXPECT_EQ(failed.title(), "Subagent Failed: CODER");
    EXPECT_EQ(failed.output(), "Exception: Provider nobody not found");
}

TEST_F(TaskToolRunTest, TheToolManagerDoesNotKeepItsExecutorAlive) {
    const std::weak_ptr<velmora::AgentExecutor> watched = executor;
    executor.reset();
    EXPECT_TRUE(watched.expired()) << "executor and tool manager hold each other";
    const ToolExecutionResult gone = task("coder", "fix it");
    EXPECT_EQ(gone.title(), "Execution Error");
    EXPECT_EQ(gone.output(), "Failed to execute subagent: the agent executor is gone");
}

TEST_F(TaskToolRunTest, ASubagentThatDelegatesStopsAtTheNestingLimit) {
    const Json deeper = Json::array(
        {toolCall("t", "task", R"({"subagent_type":"delegate","prompt":"go deeper"})")});
    for (int level = 0; level < 3; ++level) script(answer(nullptr, deeper));
    for (const char* text : {"level 3", "level 2", "level 1"}) script(answer(text));

    const ToolExecutionResult outer = task("delegate", "start");
    EXPECT_FALSE(outer.isError()) << outer.output().toStdString();
    EXPECT_TRUE(outer.output().contains("**Result**:\nlevel 1\n"));
    ASSERT_EQ(server->llm().requests().size(), 6);
    const Json innermost = requestBody(3)["messages"];
    EXPECT_EQ(innermost.back()["content"], "Subagent nesting limit reached (3)");
    EXPECT_TRUE(
        QString::fromStdString(requestBody(4)["messages"].back()["content"].get<std::string>())
            .contains("level 3"));
}

}  // namespace
