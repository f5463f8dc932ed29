#pragma once

#include "velmora/core/sandbox/sandbox_module.h"

namespace velmora {

// The account start-up of the workspace layer, in this order: the account directories, the
// switch to the account database, the path resolver's account, the workspace manager's account
// and the supervisor workspace. The clean-up sets the workspace manager and the path resolver
// to no account and resets the account database (releasing its handle for every holder).
class AccountSandboxModule : public SandboxModule {
public:
    QCoro::Task<AccountInitializationResult> initializeAccount(QString accountId) override;
    QCoro::Task<> cleanupAccount() override;
};

}  // namespace velmora
