#include "zareve_bench_chat_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include "devserver/llm_stand_in.h"
#include "framework/data/sharedpref/preference_store.h"
#include "support/keyring_double.h"
#include "support/run_task.h"
#include "support/scripted_streams.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/provider/manager/provider_catalog.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"

namespace agent_benches_testing {

namespace {

const QString kBenchAgentId = QStringLiteral("zareve-bench-coordinator");
const QByteArray kDeepseekHost = "WORKSTATION_LLM_HOST_DEEPSEEK";

// Answers every call with the same result.
class FixedResultTool : public velmora::ToolDefinition {
public:
    FixedResultTool(QString id, velmora::ToolExecutionResult result)
        : _id(std::move(id)), _result(std::move(result)) {}
    QString id() const override { return _id; }
    QString description() const override { return _id; }
    Json inputSchema() const override {
        return {{"type", "object"}, {"properties", Json::object()}};
    }
    bool validateParameters(const Json&) const override { return true; }
    QCoro::Task<velmora::ToolExecutionResult> execute(Json, velmora::ToolContext) override {
        co_return velmora::ToolExecutionResult(_result);
    }

private:
    QString _id;
    velmora::ToolExecutionResult _result;
};

}  // namespace

ZareveBenchChatTest::ZareveBenchChatTest() = default;
ZareveBenchChatTest::~ZareveBenchChatTest() = default;

void ZareveBenchChatTest::SetUp() {
    DevServerTest::SetUp();
    _dir = std::make_unique<QTemporaryDir>();
    root = QDir(_dir->path()).filePath(QStringLiteral("workspace"));
    QDir().mkpath(root);
    qputenv(kDeepseekHost.constData(), (server->siteUrl() + "/llm/deepseek").toUtf8());
    velmora::VelmicBus::resetForTesting();

    auto preferences = testing_support::runTask(
        framework::PreferenceStore::open(QDir(_dir->path()).filePath("prefs"), {},
                                         std::make_shared<testing_support::KeyringDouble>()));
    testing_support::runTask(preferences->credentialsLoaded());
    providers = std::make_shared<velmora::ProviderStore>(locator);
    manager = std::make_shared<velmora::ProviderManager>(providers, preferences);
    testing_support::runTask(manager->initialize());
    testing_support::runTask(manager->saveAPIKey("deepseek", server->llm().apiKey()));
    framework::getIt().registerSingleton(providers);
    framework::getIt().registerAlias<velmora::ProviderCatalog, velmora::ProviderStore>();
    permissions.initPermissionSystem();
    locator.registerSingleton(manager);
    locator.registerSingleton(providers);
    providers->setCurrentModel(
        manager->getModel(QStringLiteral("deepseek"), QStringLiteral("deepseek-chat")));

    tools = std::make_shared<velmora::ToolManager>(std::make_shared<velmora::TodoListStore>(),
                                                   std::make_shared<velmora::WorkspaceStore>());
    tools->setPermissionStore(&permissions);
    testing_support::runTask(tools->initialize());
    testing_support::runTask(tools->initializeVFS(QStringLiteral("zareve-bench"), root));
    agents = std::make_shared<velmora::AgentExecutionStore>(locator);
    selectAgent();
    chat = std::make_unique<velmora::MessageStore>(locator, tools, agents);
}

void ZareveBenchChatTest::TearDown() {
    chat.reset();
    agents.reset();
    tools.reset();
    framework::getIt().unregister<velmora::ProviderCatalog>();
    framework::getIt().unregister<velmora::ProviderStore>();
    manager.reset();
    providers.reset();
    qunsetenv(kDeepseekHost.constData());
    DevServerTest::TearDown();
    _dir.reset();
}

void ZareveBenchChatTest::selectAgent() {
    velmora::VelmicAgent agent;
    agent.id = kBenchAgentId;
    agent.name = kBenchAgentId;
    agent.tools = _toolIds;
    agent.model = QStringLiteral("deepseek/deepseek-chat");
    agents->agentRegistry()->registerAgent(agent);
    agents->selectBuiltinAgent(kBenchAgentId);
}

void ZareveBenchChatTest::addTool(const QString& id, velmora::ToolExecutionResult result) {
    addTool(std::make_shared<FixedResultTool>(id, std::move(result)));
}

void ZareveBenchChatTest::addTool(std::shared_ptr<velmora::ToolDefinition> tool) {
    if (!_toolIds.contains(tool->id())) _toolIds.append(tool->id());
    tools->toolRegistry().registerTool(std::move(tool));
    selectAgent();
}

void ZareveBenchChatTest::scriptOneCall(const QString& callId, const QString& toolId,
                                        std::optional<Json> arguments) {
    using namespace testing_support;
    const Json sent = arguments.value_or(Json{{"call", callId}});
    scriptStream(*server, QStringLiteral("deepseek"),
                 {callStartChunk(0, callId, toolId, QString::fromStdString(sent.dump())),
                  finishChunk(QStringLiteral("tool_calls"))});
    scriptStream(*server, QStringLiteral("deepseek"),
                 {contentChunk(QStringLiteral("完成。")), finishChunk(QStringLiteral("stop"))});
}

void ZareveBenchChatTest::send(const QString& text) {
    testing_support::runTask(chat->sendMessage(text));
}

}  // namespace agent_benches_testing
