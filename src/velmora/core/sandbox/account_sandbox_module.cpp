#include "velmora/core/sandbox/account_sandbox_module.h"

#include "framework/core/errors.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/sandbox/sandbox_logging.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/data/storage/database_helper.h"

namespace velmora {

QCoro::Task<AccountInitializationResult> AccountSandboxModule::initializeAccount(
    QString accountId) {
    qCInfo(lcVelmoraSandbox).noquote() << "=== Account initialization: " + accountId + " ===";
    std::exception_ptr failure;
    try {
        UnifiedPathService::instance().initializeAccountDirectories(accountId);
        qCInfo(lcVelmoraSandbox) << "Account directories ready";
        co_await DatabaseHelper::instance().initForAccount(accountId);
        qCInfo(lcVelmoraSandbox) << "Account database ready";
        PathResolver::instance().setCurrentAccount(accountId);
        const std::optional<QString> account = accountId;
        co_await WorkspaceManager::instance().setCurrentAccount(account);
        co_await WorkspaceManager::instance().createSupervisorWorkspace(accountId);
        qCInfo(lcVelmoraSandbox) << "Supervisor workspace ready";
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = framework::errorText(failure);
        qCCritical(lcVelmoraSandbox).noquote() << "Account initialization failed: " + error;
        co_return AccountInitializationResult::failure(error);
    }
    qCInfo(lcVelmoraSandbox).noquote()
        << "=== Account initialization complete: " + accountId + " ===";
    co_return AccountInitializationResult::success();
}

QCoro::Task<> AccountSandboxModule::cleanupAccount() {
    qCInfo(lcVelmoraSandbox) << "=== Account cleanup ===";
    const std::optional<QString> none;
    co_await WorkspaceManager::instance().setCurrentAccount(none);
    PathResolver::instance().setCurrentAccount(none);
    co_await DatabaseHelper::instance().resetAccount();
    qCInfo(lcVelmoraSandbox) << "=== Account cleanup complete ===";
}

}  // namespace velmora
