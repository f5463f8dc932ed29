#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "models/harness/harness_bundled_archive_installer.h"
#include "models/harness/harness_manifest.h"
#include "models/harness/harness_manifest_request.h"
#include "models/harness/harness_package_kind.h"
#include "models/harness/harness_sync_summary.h"
#include "velmora/core/package/package_install_pipeline.h"
#include "velmora/services/harness_archive_installation.h"
#include "velmora/services/harness_install_inspection.h"
#include "velmora/services/harness_install_state.h"
#include "velmora/services/harness_package_directories.h"
#include "velmora/services/harness_package_install_coordinator.h"

namespace framework {
class SharedPreferenceHelper;
}
namespace models {
class HarnessApi;
}

namespace velmora {

class ResourceRegistry;
class HarnessInstallStateStore;

// Caps, time-outs and folders of the sync; tests shrink them.
struct HarnessSyncOptions {
    HarnessArchiveInstallation::Options installation;  // knowledge bases and scenarios
    PackageInstallPipeline::Options pipeline;          // plug-ins and skills
    std::optional<QString> systemDir;                  // UnifiedPathService's when none
    QString releaseChannel = QStringLiteral("stable");
};

// Brings the server's runtime manifest of harness packages for one language into the system
// package folders: asks for the manifest, decides per package whether to install, repair or skip,
// installs (digest checked, staged copy verified before the swap), verifies, records the install
// state in the preferences, reloads the language's system namespace, reports to the server and
// returns the summary. One package's failure is a failed result, never an error of the run; the
// manifest query's error and errors outside the per-package handling fail the call. Runs of one
// install-state key are serialised first come first served. Emits syncProgress when each item
// starts and ends and during a download. UI thread.
class HarnessSyncService : public QObject, public models::HarnessBundledArchiveInstaller {
    Q_OBJECT
public:
    using Options = HarnessSyncOptions;

    // Throws InvalidArgumentError ("releaseChannel": "must be a lowercase release channel
    // identifier") for a channel that is not ^[a-z0-9][a-z0-9_-]{0,31}$ after trimming.
    HarnessSyncService(std::shared_ptr<models::HarnessApi> api,
                       std::shared_ptr<framework::SharedPreferenceHelper> prefs,
                       std::shared_ptr<ResourceRegistry> resourceGraph = nullptr,
                       Options options = {}, QObject* parent = nullptr);
    ~HarnessSyncService() override;

    // Ends the service's part in its account, whose teardown does not wait for the runs: a run
    // still going on installs as before but reloads and registers nothing into the registry (the
    // next account starts from an empty one) and sends no report (without the account's token
    // the server's refusal would end the next account's session). An attempt that has not
    // started yet (a repair, or a run still queued behind another of its key) fails with
    // StateError instead of starting, and so does one whose manifest reply comes after the
    // release: neither installs anything.
    void release();
    bool isReleased() const { return _released; }

    // A not-modified answer, with or without lists, counts only while every package recorded
    // for this install-state key is intact on disk; otherwise the run starts over as a forced
    // full sync.
    QCoro::Task<models::HarnessSyncSummary> syncManifest(
        std::optional<QString> currentManifestVersion, bool forceFullSync, int languageType);
    // A manifest the caller holds; never reports and never reloads a namespace. A not-modified
    // manifest with missing local files is queried again ("-repair").
    QCoro::Task<models::HarnessSyncSummary> syncSuppliedManifest(int languageType,
                                                                 models::HarnessManifest manifest);
    // Every package from the provider's archive (deleted after its install); records source
    // bundledAsset. Throws when the manifest is not modified and local files are missing.
    QCoro::Task<models::HarnessSyncSummary> installBundledArchives(
        models::HarnessArchiveProvider archiveProvider, qint64 languageType,
        models::HarnessManifest manifest) override;

    // Compares the manifest of the Murn's language with the Murn's install record and the disk;
    // changes nothing. A failing manifest query is kept in manifestError (empty lists).
    QCoro::Task<HarnessMurnInstallSnapshot> inspectMurnInstallState(QString murnDir,
                                                                    QString pluginsDir,
                                                                    QString scenariosDir,
                                                                    QString skillsDir,
                                                                    int languageType);

    // The request of this client context for one language.
    models::QueryHarnessManifestRequest buildManifestRequest(
        std::optional<QString> currentManifestVersion, int languageType) const;
    // The request's merchant, else the current tenant code.
    static QString merchantFromRequest(const models::QueryHarnessManifestRequest& request);
    static HarnessInstallContext installContextOf(
        const models::QueryHarnessManifestRequest& request);
    static bool hasInstallableManifestItems(const models::HarnessManifest& manifest);

    // Runs `action` under the run mutex of `key` (shared by every instance), first come first
    // served; passes its result or error on.
    template <class T>
    static QCoro::Task<T> withMutex(QString key, std::function<QCoro::Task<T>()> action);

    HarnessPackageDirectories directoriesFor(const QString& merchant) const;
    const std::shared_ptr<models::HarnessApi>& api() const { return _api; }
    const std::shared_ptr<framework::SharedPreferenceHelper>& preferences() const { return _prefs; }

Q_SIGNALS:
    // packagesTotal counts all four lists; bytes are -1 when unknown (not downloading).
    void syncProgress(const QString& operationId, int packagesDone, int packagesTotal,
                      models::HarnessPackageKind kind, const QString& packageId,
                      qint64 bytesReceived, qint64 bytesExpected);

private:
    struct AttemptOptions {
        std::optional<models::HarnessManifest> suppliedManifest;
        HarnessPackageSource source = HarnessPackageSource::network;
        models::HarnessArchiveProvider archiveProvider;
        bool reportToBackend = true;
        bool reloadSystemNamespace = true;
        // The full run after a not-modified answer whose packages are missing; a released
        // service's refusal names it.
        bool repair = false;
    };
    struct Attempt {
        std::optional<models::HarnessSyncSummary> summary;
        bool needsFullSync = false;
    };
    class Run;

    // syncManifest, its first attempt run with `options`.
    QCoro::Task<models::HarnessSyncSummary> runManifestSync(
        std::optional<QString> currentManifestVersion, bool forceFullSync, int languageType,
        AttemptOptions options);
    QCoro::Task<Attempt> syncManifestAttempt(bool forceFullSync, QString installStateKey,
                                             int languageType, QString operationId,
                                             models::QueryHarnessManifestRequest request,
                                             AttemptOptions options);
    QCoro::Task<> reloadSystemNamespace(int languageType);
    QCoro::Task<> report(const models::QueryHarnessManifestRequest& request,
                         const models::HarnessSyncSummary& summary, qint64 installed,
                         qint64 skipped, qint64 failed);
    QCoro::Task<bool> hasHydratedLocalResources(HarnessInstallState state, int languageType,
                                                HarnessInstalledPackages kbs,
                                                QString merchant) const;
    QString systemDir() const;

    std::shared_ptr<models::HarnessApi> _api;
    std::shared_ptr<framework::SharedPreferenceHelper> _prefs;
    std::shared_ptr<ResourceRegistry> _resourceGraph;
    bool _released = false;
    Options _options;
    QString _releaseChannel;
    std::unique_ptr<HarnessInstallStateStore> _stateStore;
    std::unique_ptr<HarnessArchiveInstallation> _installation;
};

template <class T>
QCoro::Task<T> HarnessSyncService::withMutex(QString key, std::function<QCoro::Task<T>()> action) {
    // The coordinator's lock table with a prefix of its own: run keys never meet scope keys.
    auto locked = HarnessPackageInstallCoordinator::runLocked<T>(QStringLiteral("run|") + key,
                                                                 std::move(action));
    co_return co_await locked;
}

}  // namespace velmora
