#include "client/app/registration/tool_system_registration.h"

#include <memory>

#include "framework/platform/service_locator.h"
#include "quintarel/tools/personal_agent_tools.h"
#include "velmora/core/tool/personal_agent_tool_factory.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/permission_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"

namespace client {

namespace {

QCoro::Task<> registerTodoListStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::TodoListStore>());
    co_return;
}

QCoro::Task<> registerToolManager(framework::ServiceLocator& locator) {
    // Every tool manager, this one and the sandboxes', builds the personal-agent tools from it.
    if (!framework::getIt().isRegistered<velmora::PersonalAgentToolFactory>())
        framework::getIt().registerSingleton(std::make_shared<velmora::PersonalAgentToolFactory>(
            quintarel::personalAgentToolFactory()));
    auto manager = std::make_shared<velmora::ToolManager>(locator.get<velmora::TodoListStore>(),
                                                          locator.get<velmora::WorkspaceStore>());
    // The global manager answers to the app-wide rules; the store outlives it in the locator.
    manager->setPermissionStore(locator.get<velmora::PermissionStore>().get());
    QCoro::Task<> initialization = manager->initialize();
    co_await std::move(initialization);
    locator.registerSingleton(manager);
}

}  // namespace

RegistrationModule toolSystemRegistration() {
    return {
        .subsystem = QStringLiteral("agent tool system"),
        .startup = {
            {StartupPhase::agentFramework, registerTodoListStore, QStringLiteral("TodoListStore")},
            {StartupPhase::agentFramework, registerToolManager, QStringLiteral("ToolManager")},
        }};
}

}  // namespace client
