#pragma once

#include <QCoroTask>
#include <QString>

namespace velmora {

// What an account initialisation came to; it reports its failure here instead of throwing.
struct AccountInitializationResult {
    bool ok = true;
    QString error;

    static AccountInitializationResult success() { return {}; }
    static AccountInitializationResult failure(QString error) { return {false, std::move(error)}; }
};

// The account start-up and clean-up of the agent framework, run by the post-login step and the
// account teardown. Registered in the service locator; the resource layer replaces the first
// implementation with one that also preloads its registry and plug-ins.
class SandboxModule {
public:
    virtual ~SandboxModule() = default;
    // Never throws: a failure is logged and comes back in the result.
    virtual QCoro::Task<AccountInitializationResult> initializeAccount(QString accountId) = 0;
    virtual QCoro::Task<> cleanupAccount() = 0;
};

}  // namespace velmora
