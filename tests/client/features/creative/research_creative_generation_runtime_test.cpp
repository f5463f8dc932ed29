#include "client/features/creative/kernel/research_creative_generation_runtime.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "devserver/fixtures/demo_scenario_package.h"
#include "devserver/llm_default_turn.h"
#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"
#include "support/run_task.h"
#include "velmora/core/scenario/scenario_loader.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"

namespace {

using client::ResearchCreativeGenerationRuntime;
using client::ResearchCreativeTrustedTools;
using devserver::CreativeBenchScenarioPackage;
using framework::Json;
using testing_support::runTask;
using Variant = CreativeBenchScenarioPackage::Variant;

// The worked example of the card-workflow bench: valid, three cards.
const char* const kValidSpec =
    R"({"version":"creative-spec/v1","title":"睡眠情况小调查","scenario":"research",)"
    R"("intent":"collect","estimatedMinutes":3,"cards":[{"cardKey":"intro","kind":"TEXT",)"
    R"("content":"下面有一个关于睡眠的问题。","required":true},{"cardKey":"sleep",)"
    R"("kind":"SINGLE_SELECT","content":"最近一周睡得怎么样？","dataKey":"sleep_quality",)"
    R"("required":true,"options":[{"text":"选项1","value":"v1","action":"common"},)"
    R"({"text":"选项2","value":"v2","action":"common"}]},{"cardKey":"end","kind":"END",)"
    R"("content":"感谢参与。","required":true}],"safety":{"riskLevel":"LOW",)"
    R"("requiresReview":false,"requiresHumanEscalation":false}})";

Json specParams(const std::function<void(Json&)>& change = {}) {
    Json spec = framework::json::parse(QByteArray(kValidSpec));
    if (change) change(spec);
    return Json{{"spec", spec}};
}

// Answers every call with its id; stands for a host tool of the sandbox.
class NamedTool : public velmora::ToolDefinition {
public:
    explicit NamedTool(QString id) : _id(std::move(id)) {}
    QString id() const override { return _id; }
    QString description() const override { return _id; }
    Json inputSchema() const override { return Json{{"type", "object"}}; }
    bool validateParameters(const Json&) const override { return true; }
    QCoro::Task<velmora::ToolExecutionResult> execute(Json, velmora::ToolContext) override {
        co_return velmora::ToolExecutionResult(_id, _id);
    }

private:
    QString _id;
};

class ResearchCreativeGenerationRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tools = std::make_shared<velmora::ToolManager>(std::make_shared<velmora::TodoListStore>(),
                                                       std::make_shared<velmora::WorkspaceStore>());
        execution = std::make_shared<velmora::AgentExecutionStore>(locator);
    }

    // The package variant installed in a folder of its own, read as the registry reads it;
    // `agentTools` replaces the generator agent's tool list when given.
    velmora::VelmicScenario install(Variant variant, std::optional<QStringList> agentTools = {}) {
        const QString folder = _dir.filePath(QString::number(_installs++) + "/creative-bench");
        for (auto [path, bytes] : CreativeBenchScenarioPackage::files(variant)) {
            if (agentTools && path.startsWith("agents/")) {
                Json agent = framework::json::parse(bytes);
                agent["tools"] = Json::array();
                for (const QString& tool : *agentTools) agent["tools"].push_back(tool);
                bytes = QByteArray::fromStdString(agent.dump());
            }
            const QString target = QDir(folder).filePath(path);
            QDir().mkpath(QFileInfo(target).path());
            QFile file(target);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        return *velmora::ScenarioLoader::readFile(QDir(folder).filePath("SCENARIO.md"));
    }

    std::unique_ptr<ResearchCreativeGenerationRuntime> create(velmora::VelmicScenario scenario) {
        return runTask(ResearchCreativeGenerationRuntime::create(execution, nullptr,
                                                                 std::move(scenario), tools));
    }
    QString failureOf(velmora::VelmicScenario scenario) {
        try {
            auto runtime = create(std::move(scenario));
            runTask(runtime->dispose());
        } catch (const framework::StateError& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("created");
    }
    velmora::ToolExecutionResult call(const QString& toolId, const Json& params) {
        return runTask(tools->getTool(toolId)->execute(params, velmora::ToolContext()));
    }

    framework::ServiceLocator locator;
    std::shared_ptr<velmora::ToolManager> tools;
    std::shared_ptr<velmora::AgentExecutionStore> execution;

private:
    QTemporaryDir _dir;
    int _installs = 0;
};

TEST_F(ResearchCreativeGenerationRuntimeTest, TheSeededAgentGetsTheTrustedToolsAndOnlyThose) {
    auto runtime = create(install(Variant::standard));
    for (const QString& id :
         {ResearchCreativeTrustedTools::kAssemble, ResearchCreativeTrustedTools::kValidate,
          ResearchCreativeTrustedTools::kRender}) {
        EXPECT_TRUE(tools->hasTool(id)) << id.toStdString();
        EXPECT_TRUE(tools->hostGrantedToolIds().contains(id)) << id.toStdString();
    }
    ASSERT_TRUE(tools->accessPolicy);
    EXPECT_EQ(tools->accessPolicy->id, QStringLiteral("research.creative-bench.generation"));
    EXPECT_EQ(tools->accessPolicy->version, 3);
    EXPECT_EQ(tools->accessPolicy->allowedToolIds,
              (QSet<QString>{"skill", "assemble_creative_spec", "validate_creative_spec",
                             "render_creative_artifact"}));
    EXPECT_EQ(tools->accessPolicy->reason,
              QStringLiteral("创作生成仅允许声明的可信工具；当前 Zareve 资料不可检索。"));
    ASSERT_TRUE(execution->selectedAgent());
    EXPECT_EQ(execution->selectedAgent()->id, QStringLiteral("creative-spec-generator"));
    ASSERT_TRUE(execution->selectedScenario());
    EXPECT_EQ(execution->selectedScenario()->id, QStringLiteral("creative-bench"));

    // Assembling a spec with two issues still succeeds and names both.
    const auto assembled = call(ResearchCreativeTrustedTools::kAssemble, specParams([](Json& s) {
                                    s["title"] = std::string(41 * 3, 'x');
                                    s["cards"][0]["content"] = "";
                                }));
    EXPECT_FALSE(assembled.isError());
    EXPECT_EQ(assembled.title(), QStringLiteral("表单规格已组装"));
    EXPECT_EQ(assembled.output(),
              QStringLiteral(R"({"valid":false,"issues":["title_invalid","content_invalid"]})"));
    EXPECT_FALSE(tools->getTool(ResearchCreativeTrustedTools::kValidate)
                     ->validateParameters(Json{{"spec", "a form"}}))
        << "a spec given as text never reaches execute";

    QSignalSpy delivered(runtime.get(), &ResearchCreativeGenerationRuntime::delivered);
    const auto rendered = call(ResearchCreativeTrustedTools::kRender, specParams());
    EXPECT_EQ(rendered.title(), QStringLiteral("表单草稿已交付"));
    EXPECT_EQ(rendered.output(), QStringLiteral(R"({"status":"draft"})"));
    ASSERT_EQ(delivered.count(), 1);
    EXPECT_EQ(delivered.at(0).at(0).value<agent_benches::CreativeSpec>().title,
              QStringLiteral("睡眠情况小调查"));

    // After disposal a kept render tool answers that it cannot deliver, and publishes nothing.
    const auto kept = tools->getTool(ResearchCreativeTrustedTools::kRender);
    runTask(runtime->dispose());
    EXPECT_FALSE(tools->hasTool(ResearchCreativeTrustedTools::kRender));
    EXPECT_FALSE(tools->accessPolicy);
    EXPECT_FALSE(tools->scenarioResolution());
    EXPECT_FALSE(execution->selectedScenario());
    const auto late = runTask(kept->execute(specParams(), velmora::ToolContext()));
    EXPECT_TRUE(late.isError());
    EXPECT_EQ(late.title(), QStringLiteral("表单草稿不可交付"));
    EXPECT_EQ(late.output(), QStringLiteral("creative_bench.generation_disposed"));
    EXPECT_EQ(delivered.count(), 1);
}

TEST_F(ResearchCreativeGenerationRuntimeTest, AnIncompletePackageOrAgentIsRefusedBeforeAnyTool) {
    const QStringList required{"skill", "assemble_creative_spec", "validate_creative_spec",
                               "render_creative_artifact"};
    velmora::VelmicScenario otherSchema = install(Variant::standard);
    otherSchema.capabilities.delivery.schemaId =
        QStringLiteral("creative-bench/output-envelope/v2");
    tools->toolRegistry().registerTool(std::make_shared<NamedTool>("asset_search"));
    struct Case {
        const char* name;
        velmora::VelmicScenario scenario;
        const char* code;
    };
    const Case cases[] = {
        {"another delivery schema", otherSchema,
         "creative_bench.generation_scenario_contract_invalid"},
        {"missing skill", install(Variant::missingSkill),
         "creative_bench.generation_package_closure_invalid"},
        {"extra shell tool", install(Variant::extraShellTool),
         "creative_bench.generation_resolution_invalid"},
        {"one knowledge-library tool",
         install(Variant::standard, required + QStringList{"zareve_search"}),
         "creative_bench.generation_resolution_invalid"},
        {"asset tool missing in the sandbox",
         install(Variant::standard, required + QStringList{"asset_search", "asset_get"}),
         "creative_bench.asset_tools_unavailable"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf(c.scenario), QString::fromUtf8(c.code)) << c.name;
        EXPECT_FALSE(tools->hasTool(ResearchCreativeTrustedTools::kRender)) << c.name;
        EXPECT_FALSE(tools->accessPolicy) << c.name;
    }
}

TEST_F(ResearchCreativeGenerationRuntimeTest, KnowledgeLibraryToolsAreAllowedOnlyWhenAllAreThere) {
    const QStringList withZareve{"skill",
                                 "assemble_creative_spec",
                                 "validate_creative_spec",
                                 "render_creative_artifact",
                                 "zareve_search",
                                 "zareve_get",
                                 "zareve_expand"};
    for (const char* id : {"zareve_search", "zareve_get"}) {
        tools->toolRegistry().registerTool(std::make_shared<NamedTool>(id));
    }
    auto without = create(install(Variant::standard, withZareve));
    EXPECT_FALSE(tools->accessPolicy->allows("zareve_search")) << "zareve_expand is missing";
    EXPECT_EQ(tools->accessPolicy->reason,
              QStringLiteral("创作生成仅允许声明的可信工具；当前 Zareve 资料不可检索。"));
    runTask(without->dispose());

    tools->toolRegistry().registerTool(std::make_shared<NamedTool>("zareve_expand"));
    auto with = create(install(Variant::standard, withZareve));
    EXPECT_TRUE(tools->accessPolicy->allows("zareve_expand"));
    EXPECT_EQ(tools->accessPolicy->reason,
              QStringLiteral("创作生成仅允许声明的可信工具与只读 Zareve 检索。"));
    runTask(with->dispose());
}

// The arguments of the render call in the stand-in's scripted bench turn.
Json scriptedRenderArguments() {
    const Json offered = Json::array(
        {Json{{"type", "function"}, {"function", {{"name", "validate_creative_spec"}}}},
         Json{{"type", "function"}, {"function", {{"name", "render_creative_artifact"}}}}});
    const Json body{{"tools", offered},
                    {"messages", Json::array({Json{{"role", "tool"},
                                                   {"tool_call_id", "call_creative_validate"},
                                                   {"content", "{}"}}})}};
    const auto reply = devserver::defaultChatTurn(body);
    for (const auto& segment : reply ? reply->segments : decltype(reply->segments)()) {
        const auto chunk = framework::json::tryParse(segment.bytes.mid(6).trimmed());
        if (!chunk || !chunk->contains("choices")) continue;
        const Json delta = (*chunk)["choices"][0]["delta"];
        if (!delta.contains("tool_calls")) continue;
        return framework::json::parse(
            delta["tool_calls"][0]["function"]["arguments"].get<QString>());
    }
    return Json();
}

TEST_F(ResearchCreativeGenerationRuntimeTest, TheStandInsScriptedFormIsDelivered) {
    auto runtime = create(install(Variant::standard));
    QSignalSpy delivered(runtime.get(), &ResearchCreativeGenerationRuntime::delivered);
    const auto rendered = call(ResearchCreativeTrustedTools::kRender, scriptedRenderArguments());
    EXPECT_EQ(rendered.title(), QStringLiteral("表单草稿已交付"));
    ASSERT_EQ(delivered.count(), 1);
    EXPECT_EQ(delivered.at(0).at(0).value<agent_benches::CreativeSpec>().cards.size(), 3);
    runTask(runtime->dispose());
}

TEST(CreativeAgentToolsTest, TheToolGroupsComeWholeOrNotAtAll) {
    const QList<QString> required{"skill", "assemble_creative_spec", "validate_creative_spec",
                                  "render_creative_artifact"};
    struct Case {
        QList<QString> extra;
        bool supported;
    };
    const Case cases[] = {
        {{}, true},
        {{"zareve_search", "zareve_get", "zareve_expand"}, true},
        {{"zareve_search"}, false},
        {{"asset_search", "asset_get"}, true},
        {{"asset_get"}, false},
        {{"bash"}, false},
        {{"write_file"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResearchCreativeGenerationRuntime::supportsAgentTools(required + c.extra),
                  c.supported)
            << c.extra.join(",").toStdString();
    }
    EXPECT_FALSE(ResearchCreativeGenerationRuntime::supportsAgentTools(required.mid(1)));
}

}  // namespace
