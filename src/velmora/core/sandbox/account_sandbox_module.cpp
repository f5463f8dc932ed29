#include "velmora/core/sandbox/account_sandbox_module.h"

#include <QLoggingCategory>

#include "framework/core/errors.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/data/storage/database_helper.h"

Q_LOGGING_CATEGORY(lcAccountSandbox, "velmora.sandbox")

namespace velmora {

QCoro::Task<AccountInitializationResult> AccountSandboxModule::initializeAccount(
    QString accountId) {
    qCInfo(lcAccountSandbox).noquote() << "=== Account initialization: " + accountId + " ===";
    std::exception_ptr failure;
    try {
        UnifiedPathService::instance().initializeAccountDirectories(accountId);
        qCInfo(lcAccountSandbox) << "Account directories ready";
        co_await DatabaseHelper::instance().initForAccount(accountId);
        qCInfo(lcAccountSandbox) << "Account database ready";
        PathResolver::instance().setCurrentAccount(accountId);
        const std::optional<QString> account = accountId;
        co_await WorkspaceManager::instance().setCurrentAccount(account);
        co_await WorkspaceManager::instance().createSupervisorWorkspace(accountId);
        qCInfo(lcAccountSandbox) << "Supervisor workspace ready";
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = framework::errorText(failure);
        qCCritical(lcAccountSandbox).noquote() << "Account initialization failed: " + error;
        co_return AccountInitializationResult::failure(error);
    }
    qCInfo(lcAccountSandbox).noquote()
        << "=== Account initialization complete: " + accountId + " ===";
    co_return AccountInitializationResult::success();
}

QCoro::Task<> AccountSandboxModule::cleanupAccount() {
    qCInfo(lcAccountSandbox) << "=== Account cleanup ===";
    const std::optional<QString> none;
    co_await WorkspaceManager::instance().setCurrentAccount(none);
    PathResolver::instance().setCurrentAccount(none);
    co_await DatabaseHelper::instance().resetAccount();
    qCInfo(lcAccountSandbox) << "=== Account cleanup complete ===";
}

}  // namespace velmora
