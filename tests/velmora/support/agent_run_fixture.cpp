#include "velmora/support/agent_run_fixture.h"

#include <QDir>

#include "framework/data/sharedpref/preference_store.h"
#include "support/run_task.h"
#include "velmora/core/agent/agent_executor.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"

namespace velmora_testing {

using testing_support::runTask;

Json toolCall(const char* id, const char* name, const std::string& arguments) {
    return {
        {"id", id}, {"type", "function"}, {"function", {{"name", name}, {"arguments", arguments}}}};
}

QByteArray answer(const Json& content, const Json& calls) {
    Json message = {{"role", "assistant"}, {"content", content}};
    if (!calls.empty()) message["tool_calls"] = calls;
    return QByteArray::fromStdString(
        Json{{"id", "chat_1"}, {"model", "m"}, {"choices", {{{"message", message}}}}}.dump());
}

AgentRunTest::AgentRunTest() = default;
AgentRunTest::~AgentRunTest() = default;

void AgentRunTest::SetUp() {
    ProviderTest::SetUp();
    velmora::VelmicBus::resetForTesting();
    providers = std::make_shared<velmora::ProviderStore>(locator);
    manager = std::make_shared<velmora::ProviderManager>(providers, openPreferences());
    runTask(manager->initialize());
    for (const char* vendor : {"deepseek", "volcengine", "siliconflow", "anthropic"})
        runTask(manager->saveAPIKey(vendor, server->llm().apiKey()));
    framework::getIt().registerSingleton(providers);
    framework::getIt().registerAlias<velmora::ProviderCatalog, velmora::ProviderStore>();

    root = folder + "/workspace";
    QDir().mkpath(root);
    todos = std::make_shared<velmora::TodoListStore>();
    tools =
        std::make_shared<velmora::ToolManager>(todos, std::make_shared<velmora::WorkspaceStore>());
    tools->setPermissionStore(&permissions);
    runTask(tools->initialize());
    runTask(tools->initializeVFS(QStringLiteral("chat"), root));
    executor = std::make_shared<velmora::AgentExecutor>(manager, tools);
}

void AgentRunTest::TearDown() {
    framework::getIt().unregister<velmora::ProviderCatalog>();
    framework::getIt().unregister<velmora::ProviderStore>();
    executor.reset();
    tools.reset();
    manager.reset();
    providers.reset();
    ProviderTest::TearDown();
}

velmora::VelmicAgent AgentRunTest::agent(QList<QString> toolIds, QString model) {
    velmora::VelmicAgent a;
    a.id = QStringLiteral("researcher");
    a.name = QStringLiteral("Researcher");
    a.tools = std::move(toolIds);
    a.model = std::move(model);
    return a;
}

void AgentRunTest::script(const QByteArray& body, const QString& vendor) {
    server->llm().script(prefix(vendor), devserver::LlmReply::body(200, body));
}

Json AgentRunTest::requestBody(int index) const {
    return server->llm().requests().at(index).body();
}

}  // namespace velmora_testing
