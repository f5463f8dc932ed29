#include "velmora/support/sandbox_fixture.h"

#include <QDir>

#include "support/run_task.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/session/session.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/provider_store.h"

namespace velmora_testing {

using testing_support::runTask;

SandboxTest::SandboxTest() = default;
SandboxTest::~SandboxTest() = default;

void SandboxTest::SetUp() {
    ProviderTest::SetUp();
    _home.emplace(folder + QStringLiteral("/home"));
    velmora::VelmicBus::resetForTesting();
    providers = std::make_shared<velmora::ProviderStore>(global);
    manager = std::make_shared<velmora::ProviderManager>(providers, openPreferences());
    runTask(manager->initialize());
    runTask(manager->saveAPIKey(QStringLiteral("deepseek"), server->llm().apiKey()));
    providers->setCurrentModel(
        manager->getModel(QStringLiteral("deepseek"), QStringLiteral("deepseek-chat")));
    global.registerSingleton(providers);
    global.registerSingleton(manager);
    root = folder + QStringLiteral("/workspace");
    QDir().mkpath(root);
    sandboxes = std::make_shared<velmora::SandboxManager>(global);
}

void SandboxTest::TearDown() {
    runTask(sandboxes->dispose());
    sandboxes.reset();
    global.reset();
    manager.reset();
    providers.reset();
    _home.reset();
    ProviderTest::TearDown();
}

velmora::Sandbox SandboxTest::openChat(const QList<QString>& toolIds) {
    const velmora::Sandbox sandbox =
        runTask(sandboxes->createSandbox(Json::object(), QStringLiteral("chat"), root));
    runTask(sandboxes->switchToSandbox(sandbox.sandboxId));
    auto agents = sandbox.agentExecutionStore();
    velmora::VelmicAgent agent;
    agent.id = QStringLiteral("researcher");
    agent.name = QStringLiteral("Researcher");
    agent.tools = toolIds;
    agent.model = QStringLiteral("deepseek/deepseek-chat");
    agents->agentRegistry()->registerAgent(agent);
    agents->selectBuiltinAgent(agent.id);
    runTask(agents->initializeVFS(sandbox.session->id, root));
    return sandbox;
}

}  // namespace velmora_testing
