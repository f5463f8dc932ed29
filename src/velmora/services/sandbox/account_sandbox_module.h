#pragma once

#include "velmora/core/sandbox/sandbox_module.h"

namespace velmora {

// The account start-up, item by item: the account directories, the switch to the account
// database, the path resolver's and the workspace manager's account, the supervisor workspace,
// the preload of the registered resource registry (attached to the registry store first; its
// failure only warns) and the plug-in and skill steps. The clean-up sets the workspace manager
// and the path resolver to no account, resets the account database and detaches the registry
// store; it leaves the registry itself to the app shell.
class AccountSandboxModule : public SandboxModule {
public:
    QCoro::Task<AccountInitializationResult> initializeForAccount(QString accountId) override;
    QCoro::Task<> cleanupForAccount() override;
    QCoro::Task<> reloadMurnResources(QString accountId, QString murnId) override;

private:
    QCoro::Task<> preloadResourceRegistry(QString accountId);
};

}  // namespace velmora
