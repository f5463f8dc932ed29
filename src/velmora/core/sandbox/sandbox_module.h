#pragma once

#include <QCoroTask>
#include <QString>

namespace velmora {

// What an account initialisation came to; it reports its failure here instead of throwing.
struct AccountInitializationResult {
    bool ok = true;
    // For the user: what failed, its cause (a full disk, a folder that cannot be written) and
    // what to do.
    QString error;

    static AccountInitializationResult success() { return {}; }
    static AccountInitializationResult failure(QString error) { return {false, std::move(error)}; }
};

// The account start-up and clean-up of the agent framework, run by the post-login step and the
// account teardown. Registered in the service locator. UI thread only.
class SandboxModule {
public:
    virtual ~SandboxModule() = default;
    // Never throws: a failure is logged and comes back in the result.
    virtual QCoro::Task<AccountInitializationResult> initializeForAccount(QString accountId) = 0;
    // Failures reach the caller; the later steps are skipped.
    virtual QCoro::Task<> cleanupForAccount() = 0;
    // Reloads that Murn's namespace in the registered resource registry (nothing without one);
    // the registry's failures reach the caller.
    virtual QCoro::Task<> reloadMurnResources(QString accountId, QString murnId) = 0;
};

}  // namespace velmora
