#include "client/config/registration/agent_stores_registration.h"

#include <memory>

#include "framework/platform/service_locator.h"
#include "velmora/core/tool/tool_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"

namespace client {

namespace {

QCoro::Task<> registerAgentExecutionStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::AgentExecutionStore>(locator));
    co_return;
}

QCoro::Task<> registerMessageStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(
        std::make_shared<velmora::MessageStore>(locator, locator.get<velmora::ToolManager>()));
    co_return;
}

}  // namespace

RegistrationModule agentStoresRegistration() {
    return {
        .subsystem = QStringLiteral("agent UI state stores"),
        .startup = {
            {StartupPhase::agentFramework, registerAgentExecutionStore,
             QStringLiteral("AgentExecutionStore")},
            {StartupPhase::agentFramework, registerMessageStore, QStringLiteral("MessageStore")},
        }};
}

}  // namespace client
