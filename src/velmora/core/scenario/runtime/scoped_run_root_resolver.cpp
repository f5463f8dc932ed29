#include "velmora/core/scenario/runtime/scoped_run_root_resolver.h"

#include <QDir>

#include "framework/core/errors.h"
#include "velmora/core/path/safe_path_component.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/provider/providers/provider_errors.h"

namespace velmora {

ScopedRunRootResolver::ScopedRunRootResolver(
    AccountIdResolver accountIdResolver, RootProvider rootProvider,
    ClientDirectoryNameResolver clientDirectoryNameResolver)
    : _accountIdResolver(std::move(accountIdResolver)),
      _rootProvider(rootProvider ? std::move(rootProvider)
                                 : [] { return UnifiedPathService::instance().getAppDataRoot(); }),
      _clientDirectoryNameResolver(clientDirectoryNameResolver
                                       ? std::move(clientDirectoryNameResolver)
                                       : &PlatformPaths::clientDirName) {}

QCoro::Task<QString> ScopedRunRootResolver::accountFolder() const {
    auto resolving = _accountIdResolver();
    const QString accountId = (co_await std::move(resolving)).trimmed();
    if (accountId.isEmpty()) {
        throw framework::StateError(QStringLiteral(
            "accountIdResolver 返回空账号 ID；未登录场景应回退 \"guest\"（调用方负责）"));
    }
    // The id becomes a folder name: "../x" would leave the accounts tree.
    if (!isSafePathComponent(accountId)) {
        throw framework::StateError(
            QStringLiteral("accountIdResolver 返回的账号 ID 不能作为目录名"));
    }
    co_return QDir(_rootProvider()).filePath(QStringLiteral("accounts/") + accountId);
}

QCoro::Task<QString> ScopedRunRootResolver::accountRoot() const {
    const QString account = co_await accountFolder();
    co_return QDir(account).filePath(QStringLiteral("scenario_runs"));
}

QCoro::Task<QString> ScopedRunRootResolver::patientRoot(ProfileKey key) const {
    if (!key.isValid()) {
        throw InvalidArgumentError(
            QStringLiteral("patient"),
            QStringLiteral("ProfileKey 的 profileId 必须为正数；userId 仅用于绑定和审计: ") +
                key.toString());
    }
    const QString account = co_await accountFolder();
    const QString name = _clientDirectoryNameResolver(key.profileId);
    if (name.trimmed().isEmpty() || QDir::isAbsolutePath(name) || name.contains(u'/') ||
        name.contains(u'\\') || name.contains(QStringLiteral(".."))) {
        throw InvalidArgumentError(
            QStringLiteral("clientDirectoryNameResolver"),
            QStringLiteral("must return one safe relative directory name: ") + name);
    }
    co_return QDir(account).filePath(QStringLiteral("clients/") + name +
                                     QStringLiteral("/scenario_runs"));
}

QCoro::Task<QString> ScopedRunRootResolver::rootFor(ScenarioRunScope scope,
                                                    std::optional<ProfileKey> key) const {
    if (scope == ScenarioRunScope::account) co_return co_await accountRoot();
    if (!key) {
        throw InvalidArgumentError(
            QStringLiteral("scope"),
            QStringLiteral("patient scope 必须提供 profileKey（用于定位患者工作空间内的 run 根）"));
    }
    auto resolving = patientRoot(*key);
    co_return co_await std::move(resolving);
}

}  // namespace velmora
