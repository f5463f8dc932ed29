#include "velmora/services/sandbox/account_sandbox_module.h"

#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_write_failure.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/storage_problem.h"
#include "framework/stores/auth_store.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/sandbox/sandbox_logging.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/data/storage/database_helper.h"
#include "velmora/stores/resource_registry_store.h"

namespace velmora {

namespace {

void step(const char* line) { qCDebug(lcVelmoraSandbox).noquote() << QString::fromUtf8(line); }

// What the user reads when the account's files cannot be opened: the cause found in the
// account's folder (a full disk, a folder that cannot be written) and what to do.
QString accountFailureNotice(const std::exception_ptr& failure, const QString& accountId) {
    UnifiedPathService& paths = UnifiedPathService::instance();
    const QString folder = paths.getAccountDir(accountId);
    QString cause;
    if (framework::isSqliteStorageFailure(failure)) {
        cause = framework::sqliteWriteFailureText(failure, paths.getAccountDatabasePath(accountId));
    } else if (const framework::StorageProblem problem = framework::probeStorage(folder);
               problem != framework::StorageProblem::Unknown) {
        cause = framework::storageProblemText(problem, folder);
    } else {
        cause = framework::errorText(failure);
    }
    return QStringLiteral("账户数据无法打开，智能助手和对话记录暂不可用。") + cause +
           QStringLiteral(" 处理后请退出登录再重新登录。");
}

QString tenantCode() {
    try {
        auto& locator = framework::getIt();
        if (locator.isRegistered<framework::AuthStore>()) {
            return locator.get<framework::AuthStore>()->merchant();
        }
    } catch (...) {
    }
    return framework::Config::defaultMerchant;
}

}  // namespace

QCoro::Task<AccountInitializationResult> AccountSandboxModule::initializeForAccount(
    QString accountId) {
    qCInfo(lcVelmoraSandbox).noquote() << "=== Account initialization: " + accountId + " ===";
    std::exception_ptr failure;
    try {
        step("[1/6] Creating account directory structure...");
        UnifiedPathService::instance().initializeAccountDirectories(accountId);
        step("[2/6] Switching database to account DB...");
        co_await DatabaseHelper::instance().initForAccount(accountId);
        step("[3/6] Setting PathResolver account context...");
        PathResolver::instance().setCurrentAccount(accountId);
        step("[4/6] Reloading workspace registry...");
        const std::optional<QString> account = accountId;
        co_await WorkspaceManager::instance().setCurrentAccount(account);
        step("[5/7] Ensuring supervisor workspace...");
        co_await WorkspaceManager::instance().createSupervisorWorkspace(accountId);
        step("[6/7] Preloading ResourceRegistry...");
        auto preloading = preloadResourceRegistry(accountId);
        co_await std::move(preloading);
        // No plug-in manager exists: plug-ins and skills reach the account through the preload.
        step("[7/8] Loading plugins...");
        step("[8/8] Initializing skills...");
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = framework::errorText(failure);
        qCCritical(lcVelmoraSandbox).noquote()
            << "Account initialization failed for " + accountId << error;
        co_return AccountInitializationResult::failure(accountFailureNotice(failure, accountId));
    }
    qCInfo(lcVelmoraSandbox).noquote() << "=== Account initialized: " + accountId + " ✅ ===";
    co_return AccountInitializationResult::success();
}

QCoro::Task<> AccountSandboxModule::preloadResourceRegistry(QString accountId) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<ResourceRegistry>()) co_return;
    const QString merchant = tenantCode();
    qCInfo(lcVelmoraSandbox).noquote()
        << "ResourceRegistry preload: merchant=" + merchant + ", accountId=" + accountId;
    try {
        auto registry = locator.get<ResourceRegistry>();
        if (locator.isRegistered<ResourceRegistryStore>()) {
            locator.get<ResourceRegistryStore>()->attachRegistry(registry);
        }
        auto preloading = registry->preloadAll(accountId, merchant);
        co_await std::move(preloading);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraSandbox).noquote()
            << "_preloadResourceRegistry: preloadAll failed: " + QString::fromUtf8(e.what());
    }
}

QCoro::Task<> AccountSandboxModule::cleanupForAccount() {
    qCInfo(lcVelmoraSandbox) << "=== Account cleanup ===";
    const std::optional<QString> none;
    co_await WorkspaceManager::instance().setCurrentAccount(none);
    PathResolver::instance().setCurrentAccount(none);
    co_await DatabaseHelper::instance().resetAccount();
    auto& locator = framework::getIt();
    if (locator.isRegistered<ResourceRegistryStore>()) {
        locator.get<ResourceRegistryStore>()->detachRegistry();
    }
    qCInfo(lcVelmoraSandbox) << "=== Account cleanup complete ===";
}

QCoro::Task<> AccountSandboxModule::reloadMurnResources(QString accountId, QString murnId) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<ResourceRegistry>()) co_return;
    auto registry = locator.get<ResourceRegistry>();
    auto reloading = registry->reloadMurnNamespace(accountId, murnId);
    co_await std::move(reloading);
}

}  // namespace velmora
