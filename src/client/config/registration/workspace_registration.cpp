#include "client/config/registration/workspace_registration.h"

#include <memory>

#include "framework/platform/service_locator.h"
#include "velmora/core/sandbox/account_sandbox_module.h"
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

QCoro::Task<> registerSandboxModule(framework::ServiceLocator& locator) {
    locator.registerSingleton<velmora::SandboxModule>(
        std::make_shared<velmora::AccountSandboxModule>());
    co_return;
}

QCoro::Task<> initializeAccountSandbox(QString accountId) {
    auto module = framework::getIt().get<velmora::SandboxModule>();
    co_await module->initializeAccount(accountId);
}

QCoro::Task<> cleanUpAccountSandbox(QString) {
    auto module = framework::getIt().get<velmora::SandboxModule>();
    co_await module->cleanupAccount();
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
                {StartupPhase::agentFramework, registerSandboxModule,
                 QStringLiteral("SandboxModule")},
            },
        .postLogin = {{PostLoginPhase::accountSandbox, initializeAccountSandbox}},
        .teardown = {{TeardownPhase::accountSandbox, cleanUpAccountSandbox}},
    };
}

}  // namespace client
