#include "velmora/core/toolbox/tool_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "framework/platform/service_locator.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/activation_context.h"
#include "velmora/core/registry/capability_negotiator.h"
#include "velmora/core/registry/kb_context_provider.h"
#include "velmora/core/registry/kb_resource.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/registry/skill_activation_manager.h"
#include "velmora/core/tool/personal_agent_tool_factory.h"
#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/tool/tool_exceptions.h"
#include "velmora/core/toolbox/task_tool.h"
#include "velmora/stores/permission_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/support/activation_probe.h"
#include "velmora/support/app_data_home.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::ToolContext;
using velmora::ToolExecutionResult;
using velmora::ToolManager;

// A registry that has loaded nothing.
std::shared_ptr<velmora::ResourceRegistry> emptyRegistry() {
    return std::make_shared<velmora::ResourceRegistry>(velmora::UnifiedPathService::instance(),
                                                       std::make_shared<velmora::PluginLoader>());
}

// A host tool that counts its calls and answers what the test sets.
class CountingTool : public velmora::ToolDefinition {
public:
    explicit CountingTool(QString id) : _id(std::move(id)) {}
    QString id() const override { return _id; }
    QString description() const override { return QStringLiteral("counts"); }
    Json inputSchema() const override { return Json{{"type", "object"}}; }
    bool validateParameters(const Json& params) const override { return !params.contains("bad"); }
    QCoro::Task<ToolExecutionResult> execute(Json, ToolContext context) override {
        ++calls;
        lastContext = context;
        if (fail) co_return ToolExecutionResult::error(QStringLiteral("no"), QStringLiteral("t"));
        co_return ToolExecutionResult::success(QStringLiteral("run %1").arg(calls),
                                               QStringLiteral("t"));
    }
    int calls = 0;
    bool fail = false;
    ToolContext lastContext;

private:
    QString _id;
};

class ToolManagerTest : public ::testing::Test {
protected:
    ToolManagerTest() {
        manager.setPermissionStore(&permissions);
        runTask(manager.initialize());
    }

    std::shared_ptr<CountingTool> host(const QString& id) {
        auto tool = std::make_shared<CountingTool>(id);
        manager.toolRegistry().registerTool(tool);
        return tool;
    }
    ToolExecutionResult run(const QString& id, Json params = Json::object(),
                            ToolContext context = {}) {
        return runTask(manager.executeTool(id, std::move(params), std::move(context)));
    }

    velmora::PermissionStore permissions;
    ToolManager manager{std::make_shared<velmora::TodoListStore>(),
                        std::make_shared<velmora::WorkspaceStore>()};
};

TEST(ToolManagerStartTest, TheFirstCallRegistersTheBuiltInToolsInTableOrder) {
    velmora::PermissionStore permissions;
    auto todos = std::make_shared<velmora::TodoListStore>();
    ToolManager manager(todos, std::make_shared<velmora::WorkspaceStore>());
    manager.setPermissionStore(&permissions);
    EXPECT_FALSE(manager.isInitialized());
    const ToolExecutionResult listing =
        runTask(manager.executeTool("todoread", Json::object(), {}));
    EXPECT_EQ(listing.output(), "No todo items.");
    QStringList ids;
    for (const auto& tool : manager.toolRegistry().tools()) ids.append(tool->id());
    EXPECT_EQ(ids, (QStringList{"read_file", "write_file", "edit_file", "bash", "glob", "grep",
                                "git_commit", "git_diff", "search_and_replace", "webfetch",
                                "websearch", "question", "todoread", "todowrite", "multiedit",
                                "read_transcript", "read_document_baseline"}));

    // Agent dependencies given before the first call put the task tool in its place.
    ToolManager delegating(todos, std::make_shared<velmora::WorkspaceStore>());
    delegating.setAgentDependencies(nullptr, std::make_shared<velmora::AgentRegistry>(),
                                    QStringLiteral("m"), QStringLiteral("p"));
    runTask(delegating.initialize());
    ids.clear();
    for (const auto& tool : delegating.toolRegistry().tools()) ids.append(tool->id());
    EXPECT_EQ(ids, (QStringList{"read_file", "write_file", "edit_file", "bash", "glob", "grep",
                                "git_commit", "git_diff", "search_and_replace", "webfetch",
                                "websearch", "question", "todoread", "todowrite", "multiedit",
                                "task", "read_transcript", "read_document_baseline"}));
    auto task = std::dynamic_pointer_cast<velmora::TaskTool>(delegating.getTool("task"));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->currentModelId, std::nullopt) << "registration builds it without a model";
    delegating.setAgentDependencies(nullptr, std::make_shared<velmora::AgentRegistry>(),
                                    QStringLiteral("deepseek-chat"), QStringLiteral("deepseek"));
    EXPECT_EQ(task->currentModelId, "deepseek/deepseek-chat");
    delegating.setAgentDependencies(nullptr, std::make_shared<velmora::AgentRegistry>(),
                                    QStringLiteral("deepseek-chat"));
    EXPECT_EQ(task->currentModelId, "deepseek-chat") << "without a provider, the model id alone";
}

// Registers `T` in the global service locator while it exists.
template <class T>
struct Registered {
    explicit Registered(T value) {
        framework::getIt().registerSingleton(std::make_shared<T>(value));
    }
    ~Registered() { framework::getIt().unregister<T>(); }
};

TEST(ToolManagerStartTest, ARegistryAgentsAndPersonalToolsFillTheirRowsInTableOrder) {
    const Registered<velmora::PersonalAgentToolFactory> personal({[] {
        return std::vector<std::shared_ptr<velmora::ToolDefinition>>{
            std::make_shared<CountingTool>("memory"),
            std::make_shared<CountingTool>("skill_manage"),
            std::make_shared<CountingTool>("session_search")};
    }});
    ToolManager manager(std::make_shared<velmora::TodoListStore>(),
                        std::make_shared<velmora::WorkspaceStore>(), emptyRegistry());
    manager.setAgentDependencies(nullptr, std::make_shared<velmora::AgentRegistry>());
    runTask(manager.initialize());
    QStringList ids;
    for (const auto& tool : manager.toolRegistry().tools()) ids.append(tool->id());
    EXPECT_EQ(ids, (QStringList{"read_file",
                                "write_file",
                                "edit_file",
                                "bash",
                                "glob",
                                "grep",
                                "git_commit",
                                "git_diff",
                                "search_and_replace",
                                "webfetch",
                                "websearch",
                                "question",
                                "todoread",
                                "todowrite",
                                "multiedit",
                                "skill",
                                "task",
                                "memory",
                                "skill_manage",
                                "session_search",
                                "read_transcript",
                                "read_document_baseline"}));
}

TEST(ToolManagerStartTest, ANegotiatorRebuildsTheSkillToolWithItsServices) {
    QTemporaryDir home;
    const velmora_testing::AppDataHome appData(home.path());
    auto& paths = velmora::UnifiedPathService::instance();
    testing_support::writeFile(paths.getAccountSkillsDir("7") + "/triage/SKILL.md",
                               "---\nname: triage\ndescription: d\nrequires: [kb.guide]\n---\nb");
    testing_support::writeFile(home.filePath("kb/guide.md"), "the guide");
    auto registry = emptyRegistry();
    runTask(registry->preloadAll("7", "m1"));
    models::ResourceManifest provides;
    provides.provides = {"kb.guide"};
    registry->registerResource(std::make_shared<velmora::KbResource>(
        models::ResourceUrn::parse("urn:drisk:kb:harness:guide@1.0.0"),
        models::ResourceOrigin{models::ResourceOriginKind::harness, "guide"}, provides,
        models::ResourceMetadata{}, "guide", home.filePath("kb/guide.md"),
        velmora::KbContentType::guide));

    std::shared_ptr<velmora::ResourceRegistry> activationRegistry;
    int kbLimit = 0;
    const Registered<velmora::SkillActivationManagerFactory> activationFactory(
        {[&](std::shared_ptr<velmora::ResourceRegistry> r,
             std::shared_ptr<velmora::CapabilityNegotiator> n) {
            activationRegistry = r;
            return std::make_shared<velmora::SkillActivationManager>(std::move(r), std::move(n));
        }});
    const Registered<velmora::KbContextProviderFactory> kbFactory(
        {[&](std::shared_ptr<velmora::CapabilityNegotiator> n, int limit) {
            kbLimit = limit;
            return std::make_shared<velmora::KbContextProvider>(std::move(n), limit);
        }});
    ToolManager manager(std::make_shared<velmora::TodoListStore>(),
                        std::make_shared<velmora::WorkspaceStore>(), registry);
    velmora::PermissionStore permissions;
    manager.setPermissionStore(&permissions);
    runTask(manager.initialize());
    const auto before = manager.getTool("skill");
    const auto root = velmora::ActivationContext::create(QStringLiteral("session-1"));
    manager.setRootActivationContext(root);

    manager.setNegotiator(std::make_shared<velmora::CapabilityNegotiator>(registry));
    EXPECT_NE(manager.getTool("skill"), before);
    EXPECT_EQ(manager.toolRegistry().tools().back()->id(), "skill");
    EXPECT_EQ(activationRegistry, registry);
    EXPECT_EQ(kbLimit, 16384);

    const velmora_testing::ActivationProbe probe(root);
    const ToolExecutionResult loaded =
        runTask(manager.executeTool("skill", Json{{"name", "triage"}}, {}));
    EXPECT_EQ(loaded.title(), "Loaded skill: triage");
    EXPECT_TRUE(loaded.output().endsWith(
        "<knowledge_base>\n<kb id=\"guide\" type=\"guide\">\nthe guide\n</kb>\n"
        "</knowledge_base>"))
        << "the provider's block, not the negotiator's own";
    ASSERT_EQ(probe.children.size(), 1) << "the new instance keeps the root context";
    EXPECT_EQ(probe.activatedUrns, QStringList{"urn:drisk:kb:harness:guide@1.0.0"});
    EXPECT_TRUE(probe.children[0]->isDisposed());
    EXPECT_TRUE(root->childContexts().isEmpty());
}

TEST_F(ToolManagerTest, DenialRulesComeBeforeTheExistenceCheck) {
    for (const char* id : {"read_transcript", "read_document_baseline"}) {
        const ToolExecutionResult refused = run(id);
        EXPECT_TRUE(refused.isError());
        EXPECT_EQ(refused.title(), "Tool Access Denied");
        EXPECT_EQ(refused.output(), QStringLiteral("工具 `%1` 尚未由当前运行显式授权。").arg(id));
    }
    EXPECT_THROW(run("nowhere"), velmora::ToolNotFoundException);
    host("grep");
    EXPECT_THROW(run("grep", Json{{"bad", 1}}), velmora::ToolValidationException);

    velmora::ScenarioResolution scenario;
    scenario.scenario.id = "s1";
    scenario.scenario.tools = {"read_file"};
    manager.setScenarioResolution(scenario);
    EXPECT_EQ(run("grep").output(), "工具 `grep` 不在当前 scenario 的 allowlist 中。");
    manager.grantHostTools({"grep"});
    EXPECT_FALSE(run("grep").isError()) << "a host grant passes the allowlist";
    scenario.scenario.deniedTools = {"grep"};
    manager.setScenarioResolution(scenario);
    EXPECT_EQ(run("grep").output(), "工具 `grep` 被当前 scenario 拒绝。");
    manager.setScenarioResolution(std::nullopt);

    manager.accessPolicy = velmora::ToolAccessPolicy{"bench.p3", 2, {}, {"grep"}, "只读"};
    EXPECT_EQ(run("grep").output(), "工具 `grep` 被策略 bench.p3@2 拒绝：只读");
    host("glob");
    EXPECT_FALSE(run("glob").isError()) << "an empty allowed set allows the rest";
}

TEST_F(ToolManagerTest, VirtualPathsNeedAVirtualFileSystem) {
    host("read_file");
    auto grep = host("grep");
    auto bash = host("bash");
    ToolExecutionResult refused = run("read_file", Json{{"filePath", "workspace://a.md"}});
    EXPECT_EQ(refused.title(), "VFS Not Initialized");
    EXPECT_EQ(refused.output(),
              "Tool `read_file` received virtual path(s) but VFS context is not initialized.\n"
              "Virtual paths are not available in fallback mode.\nRequested: workspace://a.md");
    refused = run("grep", Json{{"opts", {{"roots", {"x", "see temp://t.txt here"}}}}});
    EXPECT_TRUE(refused.output().endsWith("Requested: see temp://t.txt here"));
    EXPECT_EQ(grep->calls, 0);
    EXPECT_FALSE(run("bash", Json{{"command", "cat workspace://a"}}).isError());
    EXPECT_FALSE(run("grep", Json{{"workspace://key", "plain"}}).isError()) << "keys are not read";
}

TEST_F(ToolManagerTest, CachesReadsUntilAFileChangingCallSucceeds) {
    auto glob = host("glob");
    auto write = host("write_file");
    EXPECT_EQ(run("glob", Json{{"pattern", "*"}}).output(), "run 1");
    EXPECT_EQ(run("glob", Json{{"pattern", "*"}}).output(), "run 1");
    write->fail = true;
    run("write_file");
    EXPECT_EQ(run("glob", Json{{"pattern", "*"}}).output(), "run 1") << "a failed write keeps it";
    write->fail = false;
    run("write_file");
    EXPECT_EQ(run("glob", Json{{"pattern", "*"}}).output(), "run 2") << "a write clears the scope";

    glob->fail = true;
    run("glob", Json{{"pattern", "x"}});
    run("glob", Json{{"pattern", "x"}});
    EXPECT_EQ(glob->calls, 4) << "an error is never cached";
}

TEST_F(ToolManagerTest, AReadAfterAWriteSeesTheWrite) {
    QTemporaryDir directory;
    manager.updateWorkingDirectory(directory.path());
    manager.setPermissionAsker(
        [](velmora::PermissionRequest) -> QCoro::Task<velmora::PermissionAnswer> {
            co_return velmora::PermissionAnswer::allowOnce;
        });
    const Json read{{"filePath", "artifacts/a.md"}};
    run("write_file", Json{{"filePath", "a.md"}, {"content", "old"}});
    EXPECT_TRUE(run("read_file", read).output().contains("00001| old\n"));
    run("write_file", Json{{"filePath", "a.md"}, {"content", "new"}});
    EXPECT_TRUE(run("read_file", read).output().contains("00001| new\n"));
}

TEST_F(ToolManagerTest, AReadTheRulesAskForIsAskedForEveryTime) {
    QTemporaryDir directory;
    for (const char* name : {"app.env", "id.key", "credentials.json", "notes.md"})
        testing_support::writeFile(directory.filePath(name), "value");
    manager.updateWorkingDirectory(directory.path());
    QStringList asked;
    manager.setPermissionAsker(
        [&asked](velmora::PermissionRequest request) -> QCoro::Task<velmora::PermissionAnswer> {
            asked.append(request.targets);
            co_return velmora::PermissionAnswer::allowOnce;
        });
    for (const char* name : {"app.env", "id.key", "credentials.json"}) {
        SCOPED_TRACE(name);
        asked.clear();
        for (int read = 0; read < 2; ++read) {
            EXPECT_TRUE(run("read_file", Json{{"filePath", name}}).output().contains("| value"));
        }
        EXPECT_EQ(asked, (QStringList{name, name}));
    }
    asked.clear();
    run("read_file", Json{{"filePath", "notes.md"}});
    run("read_file", Json{{"filePath", "notes.md"}});
    EXPECT_TRUE(asked.isEmpty()) << "an allowed read is not asked for";
}

TEST_F(ToolManagerTest, ASearchAfterAReplaceOrAMultiEditSeesTheChange) {
    QTemporaryDir directory;
    testing_support::writeFile(directory.filePath("features/a.md"), "old value");
    manager.updateWorkingDirectory(directory.path());
    const Json grep{{"pattern", "value"}};
    EXPECT_EQ(run("grep", grep).output(), "features/a.md:1\n  old value");
    run("search_and_replace", Json{{"search", "old"}, {"replace", "new"}, {"dryRun", false}});
    EXPECT_EQ(run("grep", grep).output(), "features/a.md:1\n  new value");
    run("multiedit", Json{{"edits", Json::array({Json{{"filePath", "features/a.md"},
                                                      {"oldText", "new"},
                                                      {"newText", "last"}}})}});
    EXPECT_EQ(run("grep", grep).output(), "features/a.md:1\n  last value");
}

TEST_F(ToolManagerTest, GrantsSurviveReregistrationAndUnregisteringDropsThem) {
    host("bench_tool");
    host("scratch_tool");
    manager.grantHostTools({"bench_tool", "read_transcript"});
    manager.updateWorkingDirectory(QDir::tempPath());
    EXPECT_TRUE(manager.hasTool("bench_tool"));
    EXPECT_FALSE(manager.hasTool("scratch_tool"));

    velmora::VelmicAgent agent;
    agent.tools = {};
    QStringList offered;
    for (const auto& tool : manager.getToolsForAgent(&agent)) offered.append(tool->id());
    EXPECT_EQ(offered, (QStringList{"read_transcript", "bench_tool"}))
        << "a granted per-run tool is offered, in registration order";
    EXPECT_EQ(manager.getToolsForAgent(nullptr).size(), manager.toolRegistry().count() - 1)
        << "without an agent every tool is offered but the per-run one not granted";

    EXPECT_TRUE(manager.unregisterTool("bench_tool"));
    EXPECT_FALSE(manager.hostGrantedToolIds().contains("bench_tool"));
    manager.updateWorkingDirectory(QDir::tempPath());
    EXPECT_FALSE(manager.hasTool("bench_tool")) << "an unregistered tool does not come back";
}

TEST(ToolManagerSettingsTest, ReregistrationKeepsTheSettingsOfTheRun) {
    ToolManager manager(std::make_shared<velmora::TodoListStore>(),
                        std::make_shared<velmora::WorkspaceStore>(), emptyRegistry());
    auto root = velmora::ActivationContext::create(QStringLiteral("session-1"));
    manager.setRootActivationContext(root);
    manager.updateActiveAgent(QStringLiteral("general"));
    manager.setMurnId(QStringLiteral("murn-1"));
    velmora::ScenarioResolution scenario;
    scenario.scenario.id = "s1";
    manager.setScenarioResolution(scenario);
    runTask(manager.initialize());
    manager.updateWorkingDirectory(QDir::tempPath());
    EXPECT_EQ(manager.rootActivationContext(), root);
    EXPECT_EQ(manager.activeAgentId(), "general");
    EXPECT_EQ(manager.murnId(), "murn-1");
    EXPECT_EQ(manager.scenarioResolution(), scenario);
    EXPECT_EQ(manager.workingDirectory(), QDir::tempPath());
    EXPECT_FALSE(root->isDisposed());
}

TEST(ToolManagerSettingsTest, FreshTaskToolsKeepTheModelOfTheLastDependencies) {
    ToolManager manager(std::make_shared<velmora::TodoListStore>(),
                        std::make_shared<velmora::WorkspaceStore>());
    auto agents = std::make_shared<velmora::AgentRegistry>();
    manager.setAgentDependencies(nullptr, agents, QStringLiteral("early"), QStringLiteral("p"));
    runTask(manager.initialize());
    manager.updateWorkingDirectory(QDir::tempPath());
    auto task = std::dynamic_pointer_cast<velmora::TaskTool>(manager.getTool("task"));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->currentModelId, std::nullopt) << "dependencies before the start set no model";

    manager.setAgentDependencies(nullptr, agents, QStringLiteral("deepseek-chat"),
                                 QStringLiteral("deepseek"));
    manager.updateWorkingDirectory(QDir::tempPath());
    auto fresh = std::dynamic_pointer_cast<velmora::TaskTool>(manager.getTool("task"));
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, task) << "re-registration builds a new instance";
    EXPECT_EQ(fresh->currentModelId, "deepseek/deepseek-chat");

    manager.setAgentDependencies(nullptr, agents, QStringLiteral("local"));
    QTemporaryDir workspace;
    runTask(manager.initializeVFS(QStringLiteral("chat"), workspace.path()));
    ASSERT_TRUE(manager.hasVFS());
    auto afterVfs = std::dynamic_pointer_cast<velmora::TaskTool>(manager.getTool("task"));
    ASSERT_TRUE(afterVfs);
    EXPECT_NE(afterVfs, fresh);
    EXPECT_EQ(afterVfs->currentModelId, "local");
}

TEST_F(ToolManagerTest, ACancelledExecutionRunsNoFurtherTool) {
    auto tool = host("probe");
    ToolContext context;
    context.extra = Json{{"executionId", "run-1"}};
    manager.beginExecution("run-1");
    EXPECT_FALSE(run("probe", {}, context).isError());
    EXPECT_FALSE(tool->lastContext.cancel.isCancelled());
    const framework::CancelToken handed = tool->lastContext.cancel;
    manager.cancelExecution("run-1");
    EXPECT_TRUE(handed.isCancelled()) << "the tool's handle is the execution's";
    const ToolExecutionResult cancelled = run("probe", {}, context);
    EXPECT_EQ(cancelled.title(), "Cancelled");
    EXPECT_EQ(cancelled.output(), "Tool call cancelled: the run was stopped.");
    EXPECT_EQ(tool->calls, 1);
    manager.endExecution("run-1");
    EXPECT_FALSE(run("probe", {}, context).isError()) << "a new run under the id starts afresh";
}

TEST_F(ToolManagerTest, EveryCallPassesTheToolPermission) {
    auto tool = host("probe");
    manager.setPermissionStore(nullptr);
    ToolExecutionResult refused = run("probe");
    EXPECT_EQ(refused.title(), "Permission Denied");
    EXPECT_EQ(refused.output(),
              "Permission required: tool of probe needs the user's confirmation, which this "
              "context cannot ask for.");
    bool answer = false;
    manager.setPermissionAsker(
        [&answer](velmora::PermissionRequest) -> QCoro::Task<velmora::PermissionAnswer> {
            co_return answer ? velmora::PermissionAnswer::allowOnce
                             : velmora::PermissionAnswer::deny;
        });
    EXPECT_EQ(run("probe").output(), "Permission denied: the user did not allow tool of probe.");
    answer = true;
    EXPECT_FALSE(run("probe").isError());
    EXPECT_EQ(tool->calls, 1);
}

}  // namespace
