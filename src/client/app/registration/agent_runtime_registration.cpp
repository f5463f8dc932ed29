#include "client/app/registration/agent_runtime_registration.h"

#include <memory>

#include "framework/platform/service_locator.h"
#include "velmora/core/agent/agent_executor.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/agent/agent_service.h"
#include "velmora/core/compact/compact_service.h"
#include "velmora/core/permission/default_permissions.h"
#include "velmora/core/permission/permission_checker.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/compact_store.h"
#include "velmora/stores/permission_store.h"
#include "velmora/stores/provider_store.h"

namespace client {

namespace {

QCoro::Task<> registerAgentRegistry(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::AgentRegistry>());
    co_return;
}

QCoro::Task<> registerPermissionChecker(framework::ServiceLocator& locator) {
    locator.registerSingleton(
        std::make_shared<velmora::PermissionChecker>(velmora::DefaultPermissions::defaults()));
    co_return;
}

QCoro::Task<> registerPermissionStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::PermissionStore>());
    co_return;
}

QCoro::Task<> registerAgentExecutor(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::AgentExecutor>(
        locator.get<velmora::ProviderManager>(), locator.get<velmora::ToolManager>()));
    co_return;
}

QCoro::Task<> registerAgentService(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::AgentService>(
        locator.get<velmora::AgentExecutor>(), locator.get<velmora::AgentRegistry>()));
    co_return;
}

QCoro::Task<> registerCompactService(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::CompactService>(
        locator.get<velmora::ProviderManager>(), locator.get<velmora::ProviderStore>()));
    co_return;
}

QCoro::Task<> registerCompactStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::CompactStore>());
    co_return;
}

}  // namespace

RegistrationModule agentRuntimeRegistration() {
    return {
        .subsystem = QStringLiteral("agent runtime and sessions"),
        .startup = {
            {StartupPhase::agentFramework, registerAgentRegistry, QStringLiteral("AgentRegistry")},
            {StartupPhase::agentFramework, registerPermissionChecker,
             QStringLiteral("PermissionChecker")},
            {StartupPhase::agentFramework, registerPermissionStore,
             QStringLiteral("PermissionStore")},
            {StartupPhase::agentFramework, registerAgentExecutor, QStringLiteral("AgentExecutor")},
            {StartupPhase::agentFramework, registerAgentService, QStringLiteral("AgentService")},
            {StartupPhase::agentFramework, registerCompactService,
             QStringLiteral("CompactService")},
            {StartupPhase::agentFramework, registerCompactStore, QStringLiteral("CompactStore")},
        }};
}

}  // namespace client
