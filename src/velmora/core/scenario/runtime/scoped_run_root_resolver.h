#pragma once

#include <QCoroTask>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "velmora/core/scenario/runtime/scenario_run_companions.h"
#include "velmora/core/scenario/runtime/scenario_run_enums.h"

namespace velmora {

// Where scenario runs live: <app data root>/accounts/<account>/scenario_runs for the account,
// and .../accounts/<account>/clients/<client directory>/scenario_runs for a patient.
class ScopedRunRootResolver {
public:
    // The current account id (the benches give the logged-in user's, or "guest").
    using AccountIdResolver = std::function<QCoro::Task<QString>()>;
    // The app data root; UI thread.
    using RootProvider = std::function<QString()>;
    // The folder name of a profile's client directory.
    using ClientDirectoryNameResolver = std::function<QString(qint64 profileId)>;

    // Without a root provider the root is UnifiedPathService's app data root; without a name
    // resolver the client directory is PlatformPaths::clientDirName.
    explicit ScopedRunRootResolver(AccountIdResolver accountIdResolver,
                                   RootProvider rootProvider = {},
                                   ClientDirectoryNameResolver clientDirectoryNameResolver = {});

    // The patient root for a patient scope; InvalidArgumentError for a patient scope without a
    // key.
    QCoro::Task<QString> rootFor(ScenarioRunScope scope, std::optional<ProfileKey> key) const;
    // Throws framework::StateError when the account id is blank or cannot stand as a folder
    // name.
    QCoro::Task<QString> accountRoot() const;
    // Throws InvalidArgumentError for a profile id that is not positive or an unsafe client
    // directory name.
    QCoro::Task<QString> patientRoot(ProfileKey key) const;

private:
    QCoro::Task<QString> accountFolder() const;

    AccountIdResolver _accountIdResolver;
    RootProvider _rootProvider;
    ClientDirectoryNameResolver _clientDirectoryNameResolver;
};

}  // namespace velmora
