#include "velmora/services/harness_sync_service.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <exception>

#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_type.h"
#include "models/api/harness_api.h"
#include "models/resource/resource_urn.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_installer.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/registry/kb_resource.h"
#include "velmora/core/registry/plugin_agent_registrar.h"
#include "velmora/core/registry/resource_namespace.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/scenario_loader.h"
#include "velmora/core/skills/skill_installer.h"
#include "velmora/services/harness_install_state_store.h"
#include "velmora/services/harness_installed_artifact_verifier.h"
#include "velmora/services/harness_logging.h"
#include "velmora/services/harness_sync_item.h"
#include "velmora/services/harness_sync_outcome.h"
#include "velmora/services/harness_tenant.h"

namespace velmora {

using models::HarnessPackageKind;
using models::HarnessPackageSyncAction;
using models::HarnessSyncSummary;

namespace {

const QList<QString> kCapabilities = {QStringLiteral("local_fs"), QStringLiteral("shell"),
                                      QStringLiteral("python")};

QString currentTenant() {
    auto& locator = framework::getIt();
    if (locator.isRegistered<framework::AuthStore>()) {
        const QString merchant = locator.get<framework::AuthStore>()->merchant();
        if (!merchant.isEmpty()) return merchant;
    }
    return framework::Config::defaultMerchant;
}

qint64 productNumber() {
    return framework::Config::productLine == -2 ? 3 : framework::Config::productLine;
}

QString languageCode(int languageType) {
    return framework::LanguageType::toCode(languageType).toLower();
}

QString operationStamp() { return QString::number(QDateTime::currentMSecsSinceEpoch()); }

QString shownOrNull(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

framework::Json counters(qint64 installed, qint64 skipped, qint64 failed) {
    return framework::Json{
        {"installed", installed}, {"upgraded", 0}, {"skipped", skipped}, {"failed", failed}};
}

HarnessSyncSummary noResourceSummary(const QString& operationId,
                                     const models::HarnessManifest& manifest) {
    HarnessSyncSummary summary;
    summary.operationId = operationId;
    summary.manifestVersion = manifest.manifestVersion;
    summary.result = QStringLiteral("NO_RESOURCE");
    summary.errorCode = QStringLiteral("NO_RESOURCE");
    summary.errorMessage = QStringLiteral("No installable packages available for this language");
    summary.agentPolicies = manifest.agentPolicies;
    return summary;
}

// What an installer call gave back, in one shape for the four kinds.
struct Installed {
    bool success = false;
    QString error;
    std::optional<QString> stagedFailure;  // the staged copy failed this integrity check
    QString installPath;
};

template <class Result>
Installed installedOf(const Result& result) {
    Installed installed;
    installed.success = result.success;
    installed.error = result.error.value_or(QString());
    installed.stagedFailure = result.verificationFailure;
    installed.installPath = result.installPath.value_or(QString());
    return installed;
}

PackageInstallChecks stagedChecks(const HarnessSyncItem& item, PackageDownloadProgress progress) {
    PackageInstallChecks checks;
    checks.expectedSha256 = item.sha256.value_or(QString());
    checks.progress = std::move(progress);
    checks.verifyStaged = [kind = item.kind, id = item.id, version = item.version](
                              const QString& staging,
                              const QString& name) -> std::optional<QString> {
        const auto integrity =
            HarnessInstalledArtifactVerifier::checkPackage(kind, id, staging, name, version);
        if (integrity == HarnessArtifactIntegrity::valid) return std::nullopt;
        return harnessArtifactIntegrityName(integrity);
    };
    return checks;
}

QString kindDirectory(const HarnessPackageDirectories& directories, HarnessPackageKind kind,
                      int languageType) {
    switch (kind) {
        case HarnessPackageKind::plugin:
            return directories.plugins(languageType);
        case HarnessPackageKind::skill:
            return directories.skills(languageType);
        case HarnessPackageKind::scenario:
            return directories.scenarios(languageType);
        case HarnessPackageKind::kb:
            break;
    }
    return directories.kbs();
}

// "<prefix>harnessInstallStateV1|murn|<murnDir>|<product>|<layer>|<platform>|<profile>|
// <languageType>|<deviceId>|<tenant>"
QString murnInstallStateKey(const models::QueryHarnessManifestRequest& request,
                            const QString& murnDir) {
    return QStringList{framework::Preferences::harness_install_state(),
                       QStringLiteral("murn"),
                       murnDir,
                       QString::number(request.product),
                       request.layer,
                       request.clientPlatform,
                       request.executionProfile,
                       QString::number(request.languageType),
                       request.deviceId.value_or(QString()),
                       HarnessSyncService::merchantFromRequest(request)}
        .join(u'|');
}

HarnessPackageInstallSnapshot snapshotOf(
    HarnessPackageInstallKind kind, const QString& directory, const HarnessSyncItem& item,
    const std::optional<HarnessInstalledPackageRecord>& record) {
    HarnessPackageInstallSnapshot snapshot;
    snapshot.kind = kind;
    snapshot.id = item.id;
    snapshot.version = item.version.value_or(QString());
    snapshot.sha256 = item.sha256.value_or(QString());
    snapshot.packageUrl = item.packageUrl.value_or(QString());
    snapshot.installPath = record ? record->installPath : std::nullopt;
    const QString root = QDir::cleanPath(directory);
    std::optional<QString> recorded;
    if (record && record->installPath && !record->installPath->isEmpty()) {
        recorded = QDir::cleanPath(*record->installPath);
    }
    snapshot.exists = QFileInfo(recorded ? *recorded : root + u'/' + item.id).isDir();
    snapshot.stateMatches = record && record->matches(item.version, item.sha256, item.packageUrl);
    snapshot.pathWithinRoot = recorded && (*recorded == root || recorded->startsWith(root + u'/'));
    using Status = HarnessPackageInstallStatus;
    const auto mismatch = harnessMismatchReason(item.allowedPlatforms, item.requiredCapabilities);
    const auto set = [&](Status status, QString reason) {
        snapshot.status = status;
        snapshot.reason = std::move(reason);
    };
    if (!item.enabled) {
        set(Status::disabled, QStringLiteral("disabled"));
    } else if (!item.packageUrl || item.packageUrl->isEmpty()) {
        set(Status::noUrl, QStringLiteral("packageUrl missing"));
    } else if (mismatch) {
        set(Status::skipped, *mismatch);
    } else if (snapshot.stateMatches && snapshot.exists) {
        set(Status::installed, snapshot.pathWithinRoot ? QStringLiteral("installed")
                                                       : QStringLiteral("installed-outside-root"));
    } else if (snapshot.stateMatches) {
        set(Status::stale, QStringLiteral("install path missing"));
    } else if (!snapshot.exists) {
        set(Status::pending, QStringLiteral("awaiting install or retry"));
    } else {
        set(Status::orphaned, QStringLiteral("filesystem exists but state mismatched"));
    }
    return snapshot;
}

}  // namespace

// The working state of one full attempt.
class HarnessSyncService::Run {
public:
    Run(HarnessSyncService& service, const AttemptOptions& options, QString operationId,
        int languageType, QString merchant, const models::HarnessManifest& manifest)
        : service(service),
          options(options),
          operationId(std::move(operationId)),
          languageType(languageType),
          merchant(std::move(merchant)),
          pathTenant(harnessPathTenant(this->merchant)),
          directories(service.directoriesFor(this->merchant)),
          manifest(manifest),
          total(int(manifest.plugins.size() + manifest.skills.size() + manifest.scenarios.size() +
                    manifest.kbs.size())) {}

    HarnessInstalledPackages& recordsOf(HarnessPackageKind kind) {
        switch (kind) {
            case HarnessPackageKind::plugin:
                return state.plugins;
            case HarnessPackageKind::skill:
                return state.skills;
            case HarnessPackageKind::scenario:
                return state.scenarios;
            case HarnessPackageKind::kb:
                break;
        }
        return kbs;
    }

    QString directoryOf(HarnessPackageKind kind) const {
        return kindDirectory(directories, kind, languageType);
    }

    void record(const QString& id, HarnessPackageSyncAction action, const QString& reason) {
        results.append({id, action, reason});
    }

    void progress(HarnessPackageKind kind, const QString& id, qint64 received, qint64 expected) {
        Q_EMIT service.syncProgress(operationId, done, total, kind, id, received, expected);
    }

    PackageDownloadProgress downloadProgress(const HarnessSyncItem& item) {
        return [this, kind = item.kind, id = item.id](qint64 received, qint64 expected) {
            progress(kind, id, received, expected);
        };
    }

    QCoro::Task<> processItem(HarnessSyncItem item);

    HarnessSyncService& service;
    const AttemptOptions& options;
    QString operationId;
    int languageType;
    QString merchant;
    QString pathTenant;
    HarnessPackageDirectories directories;
    const models::HarnessManifest& manifest;
    int total;
    int done = 0;
    HarnessInstallState state;
    HarnessInstalledPackages kbs;
    QSet<QString> changedKbIds;
    bool stateChanged = false;
    bool kbStateChanged = false;
    qint64 installed = 0;
    qint64 skipped = 0;
    qint64 failed = 0;
    QList<models::HarnessPackageSyncResult> results;

private:
    QCoro::Task<bool> shouldSkip(HarnessSyncItem item,
                                 std::optional<HarnessInstalledPackageRecord> recorded) const;
    QCoro::Task<Installed> install(HarnessSyncItem item);
    QCoro::Task<Installed> installFrom(HarnessSyncItem item, std::optional<QString> archive);
    std::optional<HarnessInstalledPackageRecord> reconcileScenario(
        const HarnessSyncItem& item, const std::optional<HarnessInstalledPackageRecord>& recorded);
    void registerKbResource(const HarnessSyncItem& item, const QString& installPath) const;
    void logSkip(const HarnessSyncItem& item, const QString& reason,
                 const std::optional<HarnessInstalledPackageRecord>& recorded) const;
    void logException(const HarnessSyncItem& item, const char* error) const;
};

QCoro::Task<bool> HarnessSyncService::Run::shouldSkip(
    HarnessSyncItem item, std::optional<HarnessInstalledPackageRecord> recorded) const {
    if (!recorded || !recorded->matches(item.version, item.sha256, item.packageUrl))
        co_return false;
    std::optional<QString> version = item.version;
    if (item.kind == HarnessPackageKind::kb && !version) version = QStringLiteral("unknown");
    auto verifying = HarnessInstalledArtifactVerifier{}.verify(
        directoryOf(item.kind), item.id, item.kind, recorded->installPath, version);
    const HarnessArtifactVerification verification = co_await verifying;
    co_return verification.integrity == HarnessArtifactIntegrity::valid;
}

std::optional<HarnessInstalledPackageRecord> HarnessSyncService::Run::reconcileScenario(
    const HarnessSyncItem& item, const std::optional<HarnessInstalledPackageRecord>& recorded) {
    if (!recorded) return std::nullopt;
    std::optional<VelmicScenario> onDisk;
    try {
        onDisk = ScenarioLoader::readFile(
            QDir(directoryOf(HarnessPackageKind::scenario)).filePath(item.id + "/SCENARIO.md"));
    } catch (const std::exception&) {
        qCWarning(lcVelmoraHarness).noquote()
            << QStringLiteral(
                   "Harness scenario %1 cannot be read from disk; discarding persisted "
                   "install state.")
                   .arg(item.id);
        return std::nullopt;
    }
    const QString diskVersion = onDisk ? onDisk->version.trimmed() : QString();
    if (!onDisk || onDisk->id != item.id || diskVersion.isEmpty()) {
        qCWarning(lcVelmoraHarness).noquote()
            << QStringLiteral(
                   "Harness scenario %1 has invalid on-disk identity; discarding "
                   "persisted install state.")
                   .arg(item.id);
        return std::nullopt;
    }
    if (recorded->version == onDisk->version) return recorded;
    qCWarning(lcVelmoraHarness).noquote()
        << QStringLiteral(
               "Harness scenario %1 state version %2 differs from installed %3; "
               "reconciling before version policy.")
               .arg(item.id, shownOrNull(recorded->version), onDisk->version);
    if (item.version && *item.version == onDisk->version) {
        return recorded->copyWith(onDisk->version, item.sha256, item.packageUrl);
    }
    return recorded->copyWith(onDisk->version);
}

void HarnessSyncService::Run::registerKbResource(const HarnessSyncItem& item,
                                                 const QString& installPath) const {
    if (!service._resourceGraph || !item.urn) return;
    const std::optional<models::ResourceUrn> urn = models::ResourceUrn::tryParse(*item.urn);
    if (!urn) return;
    models::ResourceManifest resourceManifest;
    resourceManifest.provides = item.provides;
    models::ResourceMetadata metadata;
    metadata.displayName = item.id;
    metadata.category = QStringLiteral("kb");
    service._resourceGraph->registerResource(std::make_shared<KbResource>(
        *urn, models::ResourceOrigin{models::ResourceOriginKind::harness, item.id},
        resourceManifest, metadata, item.id, installPath, KbContentType::guide, true));
}

void HarnessSyncService::Run::logSkip(
    const HarnessSyncItem& item, const QString& reason,
    const std::optional<HarnessInstalledPackageRecord>& recorded) const {
    QString line;
    switch (item.kind) {
        case HarnessPackageKind::plugin:
            line = QStringLiteral("Harness plugin %1 skipped: %2").arg(item.id, reason);
            break;
        case HarnessPackageKind::skill:
            line = QStringLiteral("Harness skill %1 skipped: %2").arg(item.id, reason);
            break;
        case HarnessPackageKind::scenario:
            line =
                QStringLiteral(
                    "Harness scenario %1 skipped: %2 (languageType=%3, candidate=%4, "
                    "installed=%5, source=%6)")
                    .arg(item.id, reason, QString::number(languageType), shownOrNull(item.version),
                         shownOrNull(recorded ? recorded->version : std::nullopt),
                         harnessPackageSourceName(options.source));
            break;
        case HarnessPackageKind::kb:
            line = QStringLiteral("Harness KB %1 skipped: %2").arg(item.id, reason);
            break;
    }
    qCWarning(lcVelmoraHarness).noquote() << line;
}

void HarnessSyncService::Run::logException(const HarnessSyncItem& item, const char* error) const {
    QString line;
    switch (item.kind) {
        case HarnessPackageKind::plugin:
            line = QStringLiteral("Harness plugin install exception");
            break;
        case HarnessPackageKind::skill:
            line = QStringLiteral("Harness skill install exception");
            break;
        case HarnessPackageKind::scenario:
            line = QStringLiteral("Harness scenario install exception for ") + item.id;
            break;
        case HarnessPackageKind::kb:
            line = QStringLiteral("Harness KB install exception for ") + item.id;
            break;
    }
    qCCritical(lcVelmoraHarness).noquote() << line << error;
}

QCoro::Task<Installed> HarnessSyncService::Run::install(HarnessSyncItem item) {
    if (!options.archiveProvider) {
        auto fromUrl = installFrom(item, std::nullopt);
        co_return co_await fromUrl;
    }
    std::function<QCoro::Task<Installed>(QString)> action = [this, item](QString archive) {
        return installFrom(item, std::move(archive));
    };
    auto supplied = HarnessArchiveInstallation::withSuppliedArchive<Installed>(
        options.archiveProvider, item.kind, item.id, item.packageUrl.value_or(QString()),
        std::move(action));
    co_return co_await supplied;
}

QCoro::Task<Installed> HarnessSyncService::Run::installFrom(HarnessSyncItem item,
                                                            std::optional<QString> archive) {
    const QString directory = directoryOf(item.kind);
    const QString url = item.packageUrl.value_or(QString());
    const QString sha256 = item.sha256.value_or(QString());
    const QString version = item.version.value_or(QStringLiteral("unknown"));
    switch (item.kind) {
        case HarnessPackageKind::plugin: {
            PluginInstaller installer(directory, service._options.pipeline);
            const PackageInstallChecks checks = stagedChecks(item, downloadProgress(item));
            auto installing = archive ? installer.installFromZip(*archive, checks)
                                      : installer.installFromUrl(url, checks);
            const PluginInstallationResult result = co_await installing;
            co_return installedOf(result);
        }
        case HarnessPackageKind::skill: {
            SkillInstaller installer(directory, service._options.pipeline);
            const PackageInstallChecks checks = stagedChecks(item, downloadProgress(item));
            auto installing = archive ? installer.installFromZip(*archive, checks)
                                      : installer.installFromUrl(url, checks);
            const SkillInstallationResult result = co_await installing;
            co_return installedOf(result);
        }
        case HarnessPackageKind::scenario: {
            auto installing =
                archive ? service._installation->installScenarioFromArchive(
                              *archive, item.id, directory, version, sha256)
                        : service._installation->installScenarioFromUrl(
                              item.id, directory, url, version, sha256, downloadProgress(item));
            Installed installed;
            installed.installPath = co_await installing;
            installed.success = true;
            co_return installed;
        }
        case HarnessPackageKind::kb:
            break;
    }
    auto installing = archive
                          ? service._installation->installKbFromArchive(*archive, item.id,
                                                                        directory, version, sha256)
                          : service._installation->installKbFromUrl(
                                item.id, directory, url, version, sha256, downloadProgress(item));
    Installed installed;
    installed.installPath = co_await installing;
    installed.success = true;
    co_return installed;
}

QCoro::Task<> HarnessSyncService::Run::processItem(HarnessSyncItem item) {
    progress(item.kind, item.id, -1, -1);
    struct Done {
        Run& run;
        HarnessSyncItem& item;
        ~Done() {
            ++run.done;
            run.progress(item.kind, item.id, -1, -1);
        }
    } finished{*this, item};

    if (!item.enabled) {
        record(item.id, HarnessPackageSyncAction::skipped, QStringLiteral("disabled"));
        co_return;
    }
    if (item.kind != HarnessPackageKind::kb) {
        if (const auto reason =
                harnessMismatchReason(item.allowedPlatforms, item.requiredCapabilities)) {
            record(item.id, HarnessPackageSyncAction::skipped, *reason);
            ++skipped;
            co_return;
        }
    }
    if (!item.packageUrl || item.packageUrl->isEmpty()) {
        record(item.id, HarnessPackageSyncAction::skipped, QStringLiteral("missing_url"));
        ++skipped;
        co_return;
    }

    HarnessInstalledPackages& records = recordsOf(item.kind);
    std::optional<HarnessInstalledPackageRecord> recorded;
    if (records.contains(item.id)) recorded = records.value(item.id);
    if (item.kind == HarnessPackageKind::scenario) {
        const auto reconciled = reconcileScenario(item, recorded);
        if (reconciled != recorded) {
            if (reconciled) {
                records.insert(item.id, *reconciled);
            } else {
                records.remove(item.id);
            }
            stateChanged = true;
            recorded = reconciled;
        }
    }

    const HarnessPackageCandidate candidate{item.id, item.version.value_or(QString()),
                                            item.sha256.value_or(QString()),
                                            item.packageUrl.value_or(QString())};
    const HarnessPackageDecision decision =
        HarnessPackageInstallCoordinator{}.decide(candidate, recorded ? &*recorded : nullptr);
    bool repair = false;
    if (decision.kind == HarnessPackageDecisionKind::skipInstalled) {
        auto checking = shouldSkip(item, recorded);
        repair = !co_await checking;
    }
    if (decision.kind != HarnessPackageDecisionKind::install && !repair) {
        record(item.id, HarnessPackageSyncAction::skipped, decision.reason);
        ++skipped;
        logSkip(item, decision.reason, recorded);
        if (item.kind == HarnessPackageKind::kb && recorded && recorded->installPath &&
            !recorded->installPath->isEmpty()) {
            registerKbResource(item, *recorded->installPath);
        }
        co_return;
    }

    std::exception_ptr failure;
    try {
        const QString scope = HarnessPackageInstallCoordinator::scopeKey(
            item.kind, languageCode(languageType), pathTenant, item.id);
        std::function<QCoro::Task<Installed>()> action = [this, item]() { return install(item); };
        auto locked =
            HarnessPackageInstallCoordinator::runLocked<Installed>(scope, std::move(action));
        const Installed result = co_await locked;
        if (!result.success) {
            if (result.stagedFailure) {
                record(item.id, HarnessPackageSyncAction::failed, *result.stagedFailure);
            } else {
                record(item.id, HarnessPackageSyncAction::failed, QStringLiteral("install_failed"));
            }
            ++failed;
            qCWarning(lcVelmoraHarness).noquote()
                << (item.kind == HarnessPackageKind::plugin ? "Harness plugin install failed:"
                                                            : "Harness skill install failed:")
                << result.error;
            co_return;
        }
        std::optional<QString> verifiedVersion = item.version;
        if (item.kind == HarnessPackageKind::kb && !verifiedVersion) {
            verifiedVersion = QStringLiteral("unknown");
        }
        auto verifying = HarnessInstalledArtifactVerifier{}.verify(
            directoryOf(item.kind), item.id, item.kind, result.installPath, verifiedVersion);
        const HarnessArtifactVerification verification = co_await verifying;
        if (verification.integrity != HarnessArtifactIntegrity::valid) {
            record(item.id, HarnessPackageSyncAction::failed,
                   harnessArtifactIntegrityName(verification.integrity));
            ++failed;
            co_return;
        }
        ++installed;
        HarnessInstalledPackageRecord entry;
        entry.version = item.version;
        entry.sha256 = item.sha256;
        entry.packageUrl = item.packageUrl;
        entry.installPath = result.installPath;
        entry.source = options.source;
        entry.manifestVersion = manifest.manifestVersion;
        entry.appVersionCode = framework::Config::versionCode;
        entry.installedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        records.insert(item.id, entry);
        stateChanged = true;
        record(item.id,
               repair ? HarnessPackageSyncAction::repaired : HarnessPackageSyncAction::installed,
               repair ? QStringLiteral("repaired") : QStringLiteral("installed"));
        if (item.kind == HarnessPackageKind::kb) {
            registerKbResource(item, result.installPath);
            kbStateChanged = true;
            changedKbIds.insert(item.id);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    QByteArray error = "unknown error";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
    }
    record(item.id, HarnessPackageSyncAction::failed, QStringLiteral("install_exception"));
    ++failed;
    logException(item, error.constData());
}

HarnessSyncService::HarnessSyncService(std::shared_ptr<models::HarnessApi> api,
                                       std::shared_ptr<framework::SharedPreferenceHelper> prefs,
                                       std::shared_ptr<ResourceRegistry> resourceGraph,
                                       Options options, QObject* parent)
    : QObject(parent),
      _api(std::move(api)),
      _prefs(std::move(prefs)),
      _resourceGraph(std::move(resourceGraph)),
      _options(std::move(options)),
      _releaseChannel(_options.releaseChannel.trimmed()),
      _stateStore(std::make_unique<HarnessInstallStateStore>(_prefs)),
      _installation(std::make_unique<HarnessArchiveInstallation>(_options.installation)) {
    static const QRegularExpression channel(QStringLiteral("^[a-z0-9][a-z0-9_-]{0,31}$"));
    if (!channel.match(_releaseChannel).hasMatch()) {
        throw InvalidArgumentError(
            QStringLiteral("releaseChannel"),
            QStringLiteral("must be a lowercase release channel identifier: ") + _releaseChannel);
    }
}

HarnessSyncService::~HarnessSyncService() = default;

models::QueryHarnessManifestRequest HarnessSyncService::buildManifestRequest(
    std::optional<QString> currentManifestVersion, int languageType) const {
    models::QueryHarnessManifestRequest request;
    request.product = productNumber();
    request.layer = QStringLiteral("velmora");
    request.clientPlatform = QStringLiteral("desktop");
    request.executionProfile = QStringLiteral("full");
    request.languageType = languageType;
    request.deviceId = QStringLiteral("windows");
    request.currentManifestVersion = std::move(currentManifestVersion);
    request.capabilities = kCapabilities;
    request.appVersion = QString::number(framework::Config::versionCode);
    request.merchant = currentTenant();
    request.channel = _releaseChannel;
    return request;
}

QString HarnessSyncService::merchantFromRequest(
    const models::QueryHarnessManifestRequest& request) {
    if (request.merchant && !request.merchant->isEmpty()) return *request.merchant;
    return currentTenant();
}

HarnessInstallContext HarnessSyncService::installContextOf(
    const models::QueryHarnessManifestRequest& request) {
    return {request.product, request.executionProfile, request.languageType,
            merchantFromRequest(request)};
}

bool HarnessSyncService::hasInstallableManifestItems(const models::HarnessManifest& manifest) {
    for (const HarnessSyncItem& item : harnessSyncItemsOf(manifest)) {
        if (!item.enabled || !item.packageUrl || item.packageUrl->isEmpty()) continue;
        if (item.kind == HarnessPackageKind::kb ||
            !harnessMismatchReason(item.allowedPlatforms, item.requiredCapabilities)) {
            return true;
        }
    }
    return false;
}

HarnessPackageDirectories HarnessSyncService::directoriesFor(const QString& merchant) const {
    return HarnessPackageDirectories(systemDir(), harnessPathTenant(merchant));
}

QString HarnessSyncService::systemDir() const {
    return _options.systemDir ? *_options.systemDir : UnifiedPathService::instance().getSystemDir();
}

QCoro::Task<HarnessSyncSummary> HarnessSyncService::syncManifest(
    std::optional<QString> currentManifestVersion, bool forceFullSync, int languageType) {
    return runManifestSync(std::move(currentManifestVersion), forceFullSync, languageType, {});
}

QCoro::Task<HarnessSyncSummary> HarnessSyncService::runManifestSync(
    std::optional<QString> currentManifestVersion, bool forceFullSync, int languageType,
    AttemptOptions options) {
    const QString operationId = QStringLiteral("harness-%1-windows").arg(operationStamp());
    if (forceFullSync) currentManifestVersion.reset();
    const models::QueryHarnessManifestRequest request =
        buildManifestRequest(currentManifestVersion, languageType);
    const QString key = harnessInstallStateKey(installContextOf(request));
    std::function<QCoro::Task<Attempt>()> action = [this, forceFullSync, key, languageType,
                                                    operationId, request, options]() {
        return syncManifestAttempt(forceFullSync, key, languageType, operationId, request, options);
    };
    auto attempting = withMutex<Attempt>(key, std::move(action));
    const Attempt attempt = co_await attempting;
    if (attempt.needsFullSync) {
        AttemptOptions repair;
        repair.repair = true;
        auto again = runManifestSync(std::nullopt, true, languageType, repair);
        co_return co_await again;
    }
    co_return *attempt.summary;
}

QCoro::Task<HarnessSyncSummary> HarnessSyncService::syncSuppliedManifest(
    int languageType, models::HarnessManifest manifest) {
    const QString operationId = QStringLiteral("harness-%1-windows").arg(operationStamp());
    const models::QueryHarnessManifestRequest request =
        buildManifestRequest(std::nullopt, languageType);
    const QString key = harnessInstallStateKey(installContextOf(request));
    AttemptOptions options;
    options.suppliedManifest = std::move(manifest);
    options.reportToBackend = false;
    options.reloadSystemNamespace = false;
    std::function<QCoro::Task<Attempt>()> first = [this, key, languageType, operationId, request,
                                                   options]() {
        return syncManifestAttempt(false, key, languageType, operationId, request, options);
    };
    auto attempting = withMutex<Attempt>(key, std::move(first));
    const Attempt attempt = co_await attempting;
    if (!attempt.needsFullSync) co_return *attempt.summary;

    AttemptOptions repair;
    repair.reportToBackend = false;
    repair.reloadSystemNamespace = false;
    repair.repair = true;
    const QString repairId = operationId + QStringLiteral("-repair");
    std::function<QCoro::Task<Attempt>()> second = [this, key, languageType, repairId, request,
                                                    repair]() {
        return syncManifestAttempt(true, key, languageType, repairId, request, repair);
    };
    auto repairing = withMutex<Attempt>(key, std::move(second));
    const Attempt repaired = co_await repairing;
    co_return *repaired.summary;
}

QCoro::Task<HarnessSyncSummary> HarnessSyncService::installBundledArchives(
    models::HarnessArchiveProvider archiveProvider, qint64 languageType,
    models::HarnessManifest manifest) {
    const QString operationId =
        QStringLiteral("harness-bundled-assets-%1-windows").arg(operationStamp());
    const models::QueryHarnessManifestRequest request =
        buildManifestRequest(std::nullopt, int(languageType));
    const QString key = harnessInstallStateKey(installContextOf(request));
    AttemptOptions options;
    options.suppliedManifest = std::move(manifest);
    options.source = HarnessPackageSource::bundledAsset;
    options.archiveProvider = std::move(archiveProvider);
    options.reportToBackend = false;
    std::function<QCoro::Task<Attempt>()> action = [this, key, languageType, operationId, request,
                                                    options]() {
        return syncManifestAttempt(false, key, int(languageType), operationId, request, options);
    };
    auto attempting = withMutex<Attempt>(key, std::move(action));
    const Attempt attempt = co_await attempting;
    if (attempt.needsFullSync) {
        throw std::runtime_error(
            "The shipped manifest is marked not modified but local packages are missing");
    }
    co_return *attempt.summary;
}

QCoro::Task<HarnessSyncService::Attempt> HarnessSyncService::syncManifestAttempt(
    bool forceFullSync, QString installStateKey, int languageType, QString operationId,
    models::QueryHarnessManifestRequest request, AttemptOptions options) {
    // An attempt resolves its folders and tenant as it goes, so once its account has signed out
    // it must not go on: by then they may be another environment's or account's.
    if (_released) {
        throw framework::StateError(
            options.repair
                ? QStringLiteral("Harness sync repair not started: its account has signed out")
                : QStringLiteral("Harness sync not started: its account has signed out"));
    }
    models::HarnessManifest manifest;
    if (options.suppliedManifest) {
        manifest = *options.suppliedManifest;
    } else {
        auto querying = _api->queryHarnessManifest(request);
        manifest = co_await querying;
        if (_released) {
            throw framework::StateError(
                QStringLiteral("Harness sync not installed: its account has signed out"));
        }
    }

    const QString merchant = merchantFromRequest(request);
    const QString kbKey = harnessKbInstallStateKey(installContextOf(request));
    auto loadingState = _stateStore->load(installStateKey);
    const HarnessInstallState stored = co_await loadingState;
    auto loadingKbs = _stateStore->load(kbKey);
    const HarnessInstallState storedKbs = co_await loadingKbs;
    const HarnessInstalledPackages storedKbMap =
        storedKbs.kbs.isEmpty() ? stored.kbs : storedKbs.kbs;

    // A not-modified reply carries no lists, and the version it confirms may have been learnt
    // where other packages live (the version key is shared by the environments): it only holds
    // while what this client recorded is on disk.
    if (manifest.notModified && !forceFullSync) {
        auto checking = hasHydratedLocalResources(stored, languageType, storedKbMap, merchant);
        if (!co_await checking) {
            qCWarning(lcVelmoraHarness).noquote()
                << QStringLiteral(
                       "Harness manifest not modified but local resources are "
                       "missing; forcing full sync for languageType=%1")
                       .arg(languageType);
            Attempt attempt;
            attempt.needsFullSync = true;
            co_return attempt;
        }
    }

    if (!hasInstallableManifestItems(manifest)) {
        if (options.reloadSystemNamespace) {
            auto reloading = reloadSystemNamespace(languageType);
            co_await reloading;
        }
        Attempt attempt;
        attempt.summary = noResourceSummary(operationId, manifest);
        if (options.reportToBackend) {
            HarnessSyncSummary reported = *attempt.summary;
            reported.result = QStringLiteral("SUCCESS");
            auto reporting = report(request, reported, 0, 0, 0);
            co_await reporting;
        }
        co_return attempt;
    }

    Run run(*this, options, operationId, languageType, merchant, manifest);
    run.state = stored;
    run.state.kbs.clear();
    run.kbs = storedKbMap;
    run.kbStateChanged = storedKbs.kbs.isEmpty() && !stored.kbs.isEmpty();
    if (run.kbStateChanged) run.changedKbIds = QSet<QString>(run.kbs.keyBegin(), run.kbs.keyEnd());

    if (manifest.notModified) {
        if (options.reloadSystemNamespace) {
            auto reloading = reloadSystemNamespace(languageType);
            co_await reloading;
        }
        HarnessSyncSummary summary;
        summary.operationId = operationId;
        summary.notModified = true;
        summary.manifestVersion = manifest.manifestVersion;
        summary.result = QStringLiteral("SUCCESS");
        Attempt attempt;
        attempt.summary = summary;
        co_return attempt;
    }

    for (const HarnessSyncItem& item : harnessSyncItemsOf(manifest)) {
        auto processing = run.processItem(item);
        co_await processing;
    }

    if (options.reloadSystemNamespace) {
        auto reloading = reloadSystemNamespace(languageType);
        co_await reloading;
    }
    if (run.stateChanged) {
        auto saving = _stateStore->save(installStateKey, run.state);
        co_await saving;
    }
    if (run.kbStateChanged) {
        // Another language's run may have saved knowledge bases meanwhile: apply this run's
        // changes onto the latest records rather than overwriting them.
        auto reloadingKbs = _stateStore->load(kbKey);
        HarnessInstallState latest = co_await reloadingKbs;
        HarnessInstallState kbState;
        kbState.kbs = latest.kbs;
        for (const QString& id : run.changedKbIds) kbState.kbs.insert(id, run.kbs.value(id));
        auto saving = _stateStore->save(kbKey, kbState);
        co_await saving;
    }

    HarnessSyncSummary summary;
    summary.operationId = operationId;
    summary.manifestVersion = manifest.manifestVersion;
    summary.installed = run.installed;
    summary.skipped = run.skipped;
    summary.failed = run.failed;
    summary.result = harnessSyncResultOf(run.installed, run.skipped, run.failed);
    summary.errorCode = run.failed > 0 ? std::optional<QString>(QStringLiteral("INSTALL_FAILED"))
                                       : harnessSyncSkipErrorCode(run.results);
    summary.errorMessage = harnessSyncErrorMessageOf(run.skipped, run.failed, run.results);
    summary.results = run.results;
    summary.agentPolicies = manifest.agentPolicies;
    if (options.reportToBackend) {
        auto reporting = report(request, summary, run.installed, run.skipped, run.failed);
        co_await reporting;
    }
    Attempt attempt;
    attempt.summary = summary;
    co_return attempt;
}

void HarnessSyncService::release() {
    _released = true;
    _resourceGraph.reset();
}

QCoro::Task<> HarnessSyncService::report(const models::QueryHarnessManifestRequest& request,
                                         const HarnessSyncSummary& summary, qint64 installed,
                                         qint64 skipped, qint64 failed) {
    if (_released) {
        qCInfo(lcVelmoraHarness).noquote()
            << "Harness sync report not sent: its account has signed out";
        co_return;
    }
    models::SaveHarnessSyncReportRequest body;
    body.operationId = summary.operationId;
    body.deviceId = QStringLiteral("windows");
    body.product = request.product;
    body.layer = QStringLiteral("velmora");
    body.clientPlatform = QStringLiteral("desktop");
    body.executionProfile = request.executionProfile;
    body.capabilities = request.capabilities;
    body.manifestVersion = summary.manifestVersion.value_or(QString());
    body.result = summary.result;
    body.errorCode = summary.errorCode;
    body.errorMessage = summary.errorMessage;
    body.detail = counters(installed, skipped, failed);
    try {
        auto sending = _api->saveHarnessSyncReport(body);
        co_await sending;
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraHarness).noquote() << "saveHarnessSyncReport failed:" << e.what();
    }
}

QCoro::Task<> HarnessSyncService::reloadSystemNamespace(int languageType) {
    const std::shared_ptr<ResourceRegistry> graph = _resourceGraph;
    if (!graph) {
        qCWarning(lcVelmoraHarness).noquote()
            << "HarnessSyncService: ResourceRegistry not available — skipping post-sync reload";
        co_return;
    }
    const QString language = languageCode(languageType);
    auto reloading = graph->reloadNamespace(ResourceNamespace::system(language));
    co_await reloading;
    // Released while it reloaded: the signed-out account's plug-ins register nothing.
    if (!_resourceGraph) co_return;
    PluginAgentRegistrar{}.registerFromPlugins(graph->activePlugins(language), *graph);
}

QCoro::Task<HarnessMurnInstallSnapshot> HarnessSyncService::inspectMurnInstallState(
    QString murnDir, QString pluginsDir, QString scenariosDir, QString skillsDir,
    int languageType) {
    const models::QueryHarnessManifestRequest request =
        buildManifestRequest(std::nullopt, languageType);
    HarnessMurnInstallSnapshot snapshot;
    snapshot.installStateKey = murnInstallStateKey(request, murnDir);
    snapshot.pluginsDir = pluginsDir;
    snapshot.skillsDir = skillsDir;
    snapshot.scenariosDir = scenariosDir;

    std::optional<models::HarnessManifest> manifest;
    try {
        auto querying = _api->queryHarnessManifest(request);
        manifest = co_await querying;
    } catch (const std::exception& e) {
        snapshot.manifestError = QString::fromUtf8(e.what());
    }
    auto loading = _stateStore->load(snapshot.installStateKey);
    const HarnessInstallState state = co_await loading;
    try {
        auto reading =
            _prefs->getStorageSync(snapshot.installStateKey + QStringLiteral("|last_sync"));
        const std::optional<QString> text = co_await reading;
        if (text && !text->isEmpty()) {
            const auto json = framework::json::tryParse(text->toUtf8());
            if (json && json->is_object())
                snapshot.lastSync = HarnessSyncStatusRecord::fromJson(*json);
        }
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraHarness).noquote() << "Failed to load harness sync status:" << e.what();
    }
    if (!manifest) co_return snapshot;

    snapshot.manifestVersion = manifest->manifestVersion;
    snapshot.notModified = manifest->notModified;
    for (const HarnessSyncItem& item : harnessSyncItemsOf(*manifest)) {
        const auto recordIn = [&](const HarnessInstalledPackages& records) {
            return records.contains(item.id)
                       ? std::optional<HarnessInstalledPackageRecord>(records.value(item.id))
                       : std::nullopt;
        };
        switch (item.kind) {
            case HarnessPackageKind::plugin:
                snapshot.plugins.append(snapshotOf(HarnessPackageInstallKind::plugin, pluginsDir,
                                                   item, recordIn(state.plugins)));
                break;
            case HarnessPackageKind::skill:
                snapshot.skills.append(snapshotOf(HarnessPackageInstallKind::skill, skillsDir, item,
                                                  recordIn(state.skills)));
                break;
            case HarnessPackageKind::scenario:
                snapshot.scenarios.append(snapshotOf(HarnessPackageInstallKind::scenario,
                                                     scenariosDir, item,
                                                     recordIn(state.scenarios)));
                break;
            case HarnessPackageKind::kb:
                break;
        }
    }
    co_return snapshot;
}

QCoro::Task<bool> HarnessSyncService::hasHydratedLocalResources(HarnessInstallState state,
                                                                int languageType,
                                                                HarnessInstalledPackages kbs,
                                                                QString merchant) const {
    if (state.plugins.isEmpty() && state.skills.isEmpty() && state.scenarios.isEmpty() &&
        kbs.isEmpty()) {
        co_return false;
    }
    const HarnessPackageDirectories directories = directoriesFor(merchant);
    const std::pair<HarnessPackageKind, const HarnessInstalledPackages*> kinds[] = {
        {HarnessPackageKind::plugin, &state.plugins},
        {HarnessPackageKind::skill, &state.skills},
        {HarnessPackageKind::scenario, &state.scenarios},
        {HarnessPackageKind::kb, &kbs},
    };
    for (const auto& [kind, records] : kinds) {
        const QString directory = kindDirectory(directories, kind, languageType);
        for (auto it = records->begin(); it != records->end(); ++it) {
            std::optional<QString> version = it->version;
            if (kind == HarnessPackageKind::kb && !version) version = QStringLiteral("unknown");
            auto verifying = HarnessInstalledArtifactVerifier{}.verify(directory, it.key(), kind,
                                                                       it->installPath, version);
            const HarnessArtifactVerification verification = co_await verifying;
            if (verification.integrity != HarnessArtifactIntegrity::valid) co_return false;
        }
    }
    co_return true;
}

}  // namespace velmora
