#include "client/app/registration/workspace_registration.h"

#include <memory>

#include "framework/platform/service_locator.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/client_store.h"
#include "velmora/stores/task_store.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/stores/workspace_wrapper_store.h"

namespace client {

namespace {

QCoro::Task<> registerWorkspaceStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::WorkspaceStore>());
    co_return;
}

QCoro::Task<> registerTaskModelStores(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::TaskStore>());
    locator.registerSingleton(std::make_shared<velmora::ClientStore>());
    locator.registerSingleton(std::make_shared<velmora::WorkspaceWrapperStore>());
    co_return;
}

QCoro::Task<> registerSandboxManager(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::SandboxManager>(locator));
    co_return;
}

// No chat of one account survives into the next login: each is stopped, stored and released.
QCoro::Task<> clearSandboxes(QString) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<velmora::SandboxManager>()) co_return;
    auto manager = locator.get<velmora::SandboxManager>();
    auto clearing = manager->clearAll();
    co_await clearing;
}

}  // namespace

RegistrationModule workspaceRegistration() {
    return {
        .subsystem = QStringLiteral("workspaces, sandboxes and virtual files"),
        .startup =
            {
                {StartupPhase::agentFramework, registerWorkspaceStore,
                 QStringLiteral("WorkspaceStore")},
                {StartupPhase::agentFramework, registerTaskModelStores,
                 QStringLiteral("TaskStore")},
                {StartupPhase::agentFramework, registerSandboxManager,
                 QStringLiteral("SandboxManager")},
            },
        .teardown = {{TeardownPhase::sandboxes, clearSandboxes}},
    };
}

}  // namespace client
