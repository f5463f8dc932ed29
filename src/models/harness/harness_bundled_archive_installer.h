#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

#include "models/harness/harness_manifest.h"
#include "models/harness/harness_package_kind.h"
#include "models/harness/harness_sync_summary.h"

namespace models {

// Gives the path of a local file holding the archive of one package of a shipped manifest.
using HarnessArchiveProvider =
    std::function<QCoro::Task<QString>(HarnessPackageKind kind, QString id, QString packageUrl)>;

// Installs the packages of a manifest shipped with the application from archives the caller
// provides instead of downloading them; implemented by the package sync service. The file a
// provider returns is deleted after its package was installed, also when that fails; a package
// whose provider or installation throws counts as failed and the run goes on.
class HarnessBundledArchiveInstaller {
public:
    virtual ~HarnessBundledArchiveInstaller() = default;

    virtual QCoro::Task<HarnessSyncSummary> installBundledArchives(
        HarnessArchiveProvider archiveProvider, qint64 languageType, HarnessManifest manifest) = 0;
};

}  // namespace models
