#include "velmora/core/agent/agent_executor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>

#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/service_locator.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/agent/agent_execution_observer.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/agent/agent_service.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/stores/permission_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/support/agent_run_fixture.h"

namespace {

using devserver::LlmReply;
using framework::Json;
using testing_support::runTask;
using velmora::AgentExecuteOptions;
using velmora::AgentExecutor;
using velmora::AgentResult;
using velmora::VelmicAgent;
using velmora_testing::answer;
using velmora_testing::toolCall;

// Every event of the run, in the order the bus delivered them.
class EventLog {
public:
    EventLog() {
        auto& bus = velmora::VelmicBus::instance();
        _subscriptions.push_back(bus.on<velmora::AgentStartEvent>(
            [this](const auto& e) { lines << "start " + e.agentId; }));
        _subscriptions.push_back(bus.on<velmora::AgentStepEvent>(
            [this](const auto& e) { lines << "step " + QString::number(e.progress); }));
        _subscriptions.push_back(bus.on<velmora::ToolExecuteBeforeEvent>(
            [this](const auto& e) { lines << "before " + e.toolId + " " + *e.toolCallId; }));
        _subscriptions.push_back(bus.on<velmora::ToolExecuteAfterEvent>([this](const auto& e) {
            lines << "after " + e.toolId + (e.result.success ? " ok" : " failed");
        }));
        _subscriptions.push_back(bus.on<velmora::ToolErrorEvent>(
            [this](const auto& e) { lines << "tool error " + e.toolId + ": " + e.error; }));
        _subscriptions.push_back(bus.on<velmora::AgentCompleteEvent>([this](const auto& e) {
            lines << QStringLiteral("complete ") + (e.result.success ? "true" : "false");
            completion = e.result;
        }));
        _subscriptions.push_back(bus.on<velmora::AgentErrorEvent>(
            [this](const auto& e) { lines << "error " + e.error; }));
    }
    QStringList lines;
    std::optional<velmora::AgentResultData> completion;

private:
    std::vector<velmora::VelmicSubscription> _subscriptions;
};

class RecordingObserver : public velmora::AgentExecutionObserver {
public:
    void observe(const velmora::AgentExecutionObservation& o) override {
        static const char* names[] = {"start", "iteration", "tool", "end"};
        seen << QString::fromLatin1(names[int(o.point)]) + ":" + o.toolCallId + ":" +
                    o.detail.value_or("-");
    }
    QStringList seen;
};

class AgentExecutorTest : public velmora_testing::AgentRunTest {
protected:
    AgentResult run(const VelmicAgent& a, AgentExecuteOptions options = {}) {
        options.vfsContext = tools->vfsContext();
        return runTask(executor->execute(a, "check the notes", std::move(options)));
    }
};

TEST_F(AgentExecutorTest, RunsTwoRoundsOfRealToolCallsToAFinalAnswer) {
    testing_support::writeFile(root + "/notes.txt", "BP 120/80\n");
    script(answer(nullptr, Json::array({toolCall("call_1", "read_file",
                                                 R"({"filePath":"workspace://notes.txt"})")})));
    script(answer("Noting a follow-up",
                  Json::array({toolCall("call_2", "todowrite",
                                        R"({"action":"add","content":"Recheck BP"})")})));
    script(answer("Summary: BP normal"));
    EventLog events;
    std::optional<QString> activeDuringTools;
    auto watch = velmora::VelmicBus::instance().on<velmora::ToolExecuteBeforeEvent>(
        [&](const auto&) { activeDuringTools = tools->activeAgentId(); });
    auto observer = std::make_shared<RecordingObserver>();
    QStringList progress;
    VelmicAgent researcher = agent({"read_file", "todowrite"});
    researcher.systemPrompt = "You research.";
    researcher.temperature = 0.2;

    AgentExecuteOptions options;
    options.maxTokens = 512;
    options.traceId = "trace-1";
    options.observer = observer;
    options.onProgress = [&](const QString& text) { progress << text; };
    const AgentResult result = run(researcher, options);

    EXPECT_TRUE(result.success()) << result.error().value_or("").toStdString();
    EXPECT_EQ(result.content(), "Summary: BP normal");
    EXPECT_EQ(result.error(), std::nullopt);
    ASSERT_EQ(server->llm().requests().size(), 3);
    EXPECT_EQ(server->llm().requests().at(0).path, "/llm/deepseek/chat/completions");
    EXPECT_EQ(server->llm().requests().at(0).header("x-trace-id"), "trace-1");

    const Json first = requestBody(0);
    EXPECT_EQ(first["model"], "deepseek-chat");
    EXPECT_EQ(first["messages"][0], Json({{"role", "system"}, {"content", "You research."}}));
    EXPECT_EQ(first["messages"][1], Json({{"role", "user"}, {"content", "check the notes"}}));
    ASSERT_EQ(first["tools"].size(), 2u);
    EXPECT_EQ(first["tools"][0]["function"]["name"], "read_file");
    EXPECT_EQ(first["tools"][1]["function"]["name"], "todowrite");
    EXPECT_EQ(first["max_tokens"], 512);
    EXPECT_EQ(first["temperature"], 0.2);

    const Json last = requestBody(2)["messages"];
    ASSERT_EQ(last.size(), 6u) << "the system message, then the whole conversation";
    EXPECT_EQ(last[2]["tool_calls"][0]["id"], "call_1");
    EXPECT_EQ(last[3]["role"], "tool");
    EXPECT_EQ(last[3]["tool_call_id"], "call_1");
    EXPECT_TRUE(
        QString::fromStdString(last[3]["content"].get<std::string>()).contains("BP 120/80"));
    EXPECT_EQ(last[4]["tool_calls"][0]["id"], "call_2");
    EXPECT_EQ(last[5]["tool_call_id"], "call_2");

    ASSERT_EQ(todos->draftItems().size(), 1);
    EXPECT_EQ(todos->draftItems().first().content, "Recheck BP");
    EXPECT_EQ(events.lines, (QStringList{"start researcher", "step 20", "before read_file call_1",
                                         "after read_file ok", "step 40", "before todowrite call_2",
                                         "after todowrite ok", "step 60", "complete true"}));
    ASSERT_TRUE(events.completion);
    EXPECT_EQ(events.completion->output, "Summary: BP normal");
    EXPECT_EQ(events.completion->metadata["iterations"], 3);
    EXPECT_EQ(events.completion->metadata["tool_calls"], 2);
    EXPECT_FALSE(events.completion->metadata.contains("structuredOutput"));
    EXPECT_EQ(progress.first(), "正在检索患者资料（第 1/5 轮）…");
    EXPECT_TRUE(progress.contains("正在调用工具：todowrite"));
    EXPECT_EQ(observer->seen.first(), "start::check the notes");
    EXPECT_EQ(observer->seen.last(), "end::-");
    EXPECT_EQ(activeDuringTools, "researcher");
    EXPECT_EQ(tools->activeAgentId(), std::nullopt);
}

TEST_F(AgentExecutorTest, ToolsThatFailOrWereNotOfferedGoBackToTheModelAsErrors) {
    script(
        answer(nullptr, Json::array({toolCall("c1", "bash", R"({"command":"env"})"),
                                     toolCall("c2", "read_file", R"({"filePath":"missing.txt"})"),
                                     toolCall("c3", "todowrite", "not json")})));
    script(answer("done"));
    EventLog events;
    const AgentResult result = run(agent({"read_file", "todowrite"}));
    EXPECT_TRUE(result.success());
    const Json messages = requestBody(1)["messages"];
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[2]["content"], "Error: Tool `bash` was not offered in this request.");
    EXPECT_EQ(messages[3]["tool_call_id"], "c2");
    EXPECT_FALSE(
        QString::fromStdString(messages[3]["content"].get<std::string>()).startsWith("Error: "))
        << "an error result is an ordinary tool answer";
    EXPECT_TRUE(QString::fromStdString(messages[4]["content"].get<std::string>())
                    .startsWith("Error: ToolValidationException: todowrite"));
    EXPECT_TRUE(
        events.lines.contains("tool error bash: Tool `bash` was not offered in this request."));
    EXPECT_TRUE(events.lines.contains("after read_file failed"));
    EXPECT_EQ(events.lines.last(), "complete true");
}

TEST_F(AgentExecutorTest, FiveRoundsOfToolCallsEndWithoutAFinalAnswer) {
    for (int i = 0; i < 6; ++i)
        script(answer(QString("round %1").arg(i + 1).toStdString(),
                      Json::array({toolCall("c", "todoread", "{}")})));
    EventLog events;
    const AgentResult result = run(agent({"todoread"}));
    EXPECT_EQ(server->llm().requests().size(), 5) << "no sixth request";
    EXPECT_FALSE(result.success());
    EXPECT_EQ(result.error(), "Agent stopped after 5 iterations without a final answer");
    EXPECT_EQ(result.content(), "round 5");
    EXPECT_EQ(events.lines.filter("step "),
              (QStringList{"step 20", "step 40", "step 60", "step 80", "step 100"}));
    EXPECT_EQ(events.lines.filter("after todoread").size(), 5) << "the fifth round's tools ran";
    EXPECT_EQ(events.lines.last(), "complete false");
    EXPECT_EQ(events.completion->metadata["iterations"], 5);
}

TEST_F(AgentExecutorTest, ResolvesShortNamesProviderPrefixesAndBareModelIds) {
    velmora::Model current;
    current.id = "deepseek-chat";
    current.providerID = "deepseek";
    const struct {
        QString model;
        bool hasCurrent;
        QString path;
        QString modelId;
        QString warning;
    } rows[] = {
        {"sonnet", true, "/llm/deepseek/", "deepseek-chat", ""},
        {"HAIKU", false, "/llm/volcengine/", "doubao-seed-1-6",
         "No current model in ProviderStore, using default: volcengine/doubao-seed-1-6"},
        {"siliconflow/Qwen/Qwen3-32B", true, "/llm/siliconflow/", "Qwen/Qwen3-32B", ""},
        {"doubao-seed-1-6", true, "/llm/volcengine/", "doubao-seed-1-6", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.model.toStdString());
        providers->setCurrentModel(row.hasCurrent ? std::optional(current) : std::nullopt);
        script(answer("ok"), row.path.section('/', 2, 2));
        testing_support::LogCapture log;
        const AgentResult result = run(agent({}, row.model));
        EXPECT_TRUE(result.success()) << result.error().value_or("").toStdString();
        EXPECT_TRUE(server->llm().requests().last().path.startsWith(row.path));
        EXPECT_EQ(server->llm().requests().last().body()["model"], row.modelId.toStdString());
        if (!row.warning.isEmpty()) {
            EXPECT_TRUE(log.contains(row.warning));
        }
    }
    framework::getIt().unregister<velmora::ProviderStore>();
    testing_support::LogCapture log;
    script(answer("ok"), "volcengine");
    EXPECT_TRUE(run(agent({}, "opus")).success());
    EXPECT_TRUE(
        log.contains("Failed to get ProviderStore, using default: volcengine/doubao-seed-1-6"));
    framework::getIt().registerSingleton(providers);
}

TEST_F(AgentExecutorTest, AProviderWithoutKeyFailsTheRunWithoutACompletionEvent) {
    EventLog events;
    const AgentResult result = run(agent({}, "aliyun/qwen-plus"));
    EXPECT_FALSE(result.success());
    EXPECT_EQ(result.error(), "Exception: API Key for aliyun not found");
    EXPECT_EQ(result.content(), std::nullopt);
    EXPECT_EQ(events.lines, (QStringList{"start researcher", "step 20",
                                         "error Exception: API Key for aliyun not found"}));
    EXPECT_EQ(tools->activeAgentId(), std::nullopt);
}

TEST_F(AgentExecutorTest, AJsonContractShapesTheRequestAndValidatesTheAnswer) {
    velmora::VelmicScenarioOutputContract contract;
    contract.format = velmora::ScenarioOutputFormat::json;
    contract.schemaId = "report";
    VelmicAgent reporter = agent({"write_file"});
    reporter.outputContract = contract;

    script(answer(R"({"summary":"fine"})"));
    EventLog events;
    AgentResult result = run(reporter);
    EXPECT_TRUE(result.success());
    EXPECT_EQ(result.content(), R"({"summary":"fine"})");
    ASSERT_TRUE(result.structuredOutput());
    EXPECT_EQ((*result.structuredOutput())["status"], "completed");
    EXPECT_EQ(events.completion->metadata["structuredOutput"]["schemaId"], "report");
    Json body = requestBody(0);
    EXPECT_EQ(body["response_format"]["type"], "json_object");
    const QString system =
        QString::fromStdString(body["messages"][0]["content"].get<std::string>());
    EXPECT_TRUE(system.startsWith("\n## 数据溯源引用规范"))
        << "an empty prompt, then the citation rules";
    EXPECT_TRUE(
        system.endsWith("\nOutput must be valid JSON.\nReturn JSON only, without markdown "
                        "fences or prose.\nSchema ID: report"));

    script(answer("not json at all"));
    result = run(reporter);
    EXPECT_FALSE(result.success());
    EXPECT_EQ(result.error(),
              "Structured output validation failed: Model output is not valid JSON.");
    EXPECT_EQ(result.content(), "not json at all");
    EXPECT_EQ((*result.structuredOutput())["status"], "validation_failed");
    EXPECT_EQ(events.lines.last(), "complete false");

    script(answer(nullptr));
    result = run(reporter);
    EXPECT_FALSE(result.success());
    EXPECT_EQ(result.error(), "Structured output validation failed: no final answer");
    EXPECT_EQ(result.content(), "(no output)");
    EXPECT_EQ(result.structuredOutput(), std::nullopt);

    server->llm().script(
        prefix("anthropic"),
        LlmReply::body(200, R"({"id":"m","model":"c","content":[{"type":"text","text":"{}"}]})"));
    reporter.model = "anthropic/claude-sonnet-4-5";
    result = run(reporter);
    body = server->llm().requests().last().body();
    EXPECT_FALSE(body.contains("response_format"));
    EXPECT_TRUE(QString::fromStdString(body.dump()).contains("Output must be valid JSON."));
}

TEST_F(AgentExecutorTest, AnAgentWithoutPromptToolsOrContractSendsNoSystemMessage) {
    script(answer("hello"));
    EventLog events;
    const AgentResult result = run(agent());
    EXPECT_EQ(result.content(), "hello");
    const Json body = requestBody(0);
    ASSERT_EQ(body["messages"].size(), 1u);
    EXPECT_EQ(body["messages"][0]["role"], "user");
    EXPECT_FALSE(body.contains("tools"));
    EXPECT_FALSE(body.contains("response_format"));
    EXPECT_EQ(events.lines, (QStringList{"start researcher", "step 20", "complete true"}));
    EXPECT_EQ(events.completion->metadata["iterations"], 1);
    EXPECT_EQ(events.completion->metadata["tool_calls"], 0);
}

TEST_F(AgentExecutorTest, ACancelledRunAbortsItsModelRequest) {
    LlmReply slow = LlmReply::body(200, answer("too late"));
    slow.headersDelayMs = 60000;
    server->llm().script(prefix("deepseek"), slow);
    framework::CancelToken cancel;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!server->llm().requests().isEmpty() && server->llm().openConnections() > 0)
            cancel.cancel();
    });
    poll.start(5);
    EventLog events;
    AgentExecuteOptions options;
    options.cancel = cancel;
    const AgentResult result = run(agent(), options);
    EXPECT_FALSE(result.success());
    EXPECT_EQ(result.error(), "Agent run cancelled");
    EXPECT_EQ(events.lines.last(), "error Agent run cancelled");
    EXPECT_TRUE(testing_support::waitUntil([&] { return server->llm().openConnections() == 0; }))
        << "the stand-in sees the connection closed";

    const AgentResult again = run(agent(), options);
    EXPECT_EQ(again.error(), "Agent run cancelled");
    EXPECT_EQ(server->llm().requests().size(), 1) << "a cancelled run sends nothing";
}

}  // namespace

namespace {

class AgentServiceTest : public velmora_testing::AgentRunTest {};

TEST_F(AgentServiceTest, FindsAgentsAndRunsThemWithTheirOwnModelAndATokenCap) {
    auto registry = std::make_shared<velmora::AgentRegistry>();
    velmora::AgentService service(executor, registry);
    EXPECT_TRUE(service.getAgent("summary"));
    EXPECT_EQ(service.getAgent("nobody"), std::nullopt);

    script(answer("short summary"));
    const AgentResult done = runTask(service.executeAgent(agent(), "summarise"));
    EXPECT_TRUE(done.success());
    EXPECT_EQ(done.content(), "short summary");
    EXPECT_EQ(requestBody(0)["max_tokens"], 2048);
    EXPECT_EQ(requestBody(0)["model"], "deepseek-chat");

    const AgentResult failed = runTask(service.executeAgent(agent({}, "aliyun/qwen-plus"), "x"));
    EXPECT_FALSE(failed.success());
    EXPECT_EQ(failed.error(), "Exception: API Key for aliyun not found");
}

}  // namespace
