#include "velmora/services/harness_archive_installation.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <stdexcept>

#include "velmora/core/package/package_archive_error.h"
#include "velmora/core/package/package_digest.h"
#include "velmora/core/package/package_swap.h"
#include "velmora/core/path/safe_path_component.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/scenario/scenario_installer.h"
#include "velmora/core/scenario/scenario_loader.h"
#include "velmora/services/harness_logging.h"

namespace velmora {

namespace {

void requireSafeName(const QString& text, const QString& argument, const QString& message) {
    if (!isSafePathComponent(text)) throw InvalidArgumentError(argument, message);
}

void requireSafeKbNames(const QString& kbId, const QString& version) {
    requireSafeName(kbId, QStringLiteral("kbId"),
                    QStringLiteral("KB id is not a safe directory name"));
    requireSafeName(version, QStringLiteral("version"),
                    QStringLiteral("KB version is not a safe directory name"));
}

void requireSafeScenarioNames(const QString& scenarioId, const QString& version) {
    requireSafeName(scenarioId, QStringLiteral("scenarioId"),
                    QStringLiteral("Scenario id is not a safe directory name"));
    requireSafeName(version, QStringLiteral("version"),
                    QStringLiteral("Scenario version is not a safe directory name"));
}

// The package must define scenarioId at `version` and nothing else.
void requireOnlyScenario(const QList<VelmicScenario>& scenarios, const QString& scenarioId,
                         const QString& version) {
    bool found = false;
    QStringList others;
    for (const VelmicScenario& scenario : scenarios) {
        if (scenario.id == scenarioId && scenario.version == version) found = true;
        if (scenario.id != scenarioId && !others.contains(scenario.id)) others.append(scenario.id);
    }
    if (!found) {
        throw std::runtime_error(
            ("Installed package does not contain " + scenarioId + "@" + version).toStdString());
    }
    if (!others.isEmpty()) {
        throw std::runtime_error(
            ("Scenario package holds other scenarios: " + others.join(", ")).toStdString());
    }
}

// The extractor's refusal in the sync's terms: entry names are invalid arguments.
[[noreturn]] void rethrowExtraction(const PackageArchiveError& e) {
    switch (e.fault()) {
        case PackageArchiveFault::absolutePath:
        case PackageArchiveFault::traversal:
        case PackageArchiveFault::duplicateName:
            throw InvalidArgumentError(QStringLiteral("entryName"),
                                       e.message() + QStringLiteral(": ") + e.entryName());
        case PackageArchiveFault::linkOrSpecial:
        case PackageArchiveFault::notUtf8:
            throw std::runtime_error(
                (e.message() + QStringLiteral(": ") + e.entryName()).toStdString());
        default:
            throw std::runtime_error(e.what());
    }
}

// A supplied archive with an expected digest is hashed off the UI thread and refused on a
// mismatch before anything is extracted.
QCoro::Task<> checkSuppliedDigest(QString archiveFile, std::optional<QString> expectedSha256) {
    if (!expectedSha256) co_return;
    requirePackageDigest(*expectedSha256);
    auto hashing = sha256OfFileOnWorker(archiveFile);
    const QString actual = co_await hashing;
    checkPackageDigest(*expectedSha256, actual);
}

}  // namespace

HarnessArchiveInstallation::HarnessArchiveInstallation() : HarnessArchiveInstallation(Options{}) {}

HarnessArchiveInstallation::HarnessArchiveInstallation(Options options)
    : _options(std::move(options)),
      _downloader(std::make_unique<PackageDownloader>(_options.downloadLimits)) {}

HarnessArchiveInstallation::~HarnessArchiveInstallation() = default;

QCoro::Task<PackageDownload> HarnessArchiveInstallation::downloadVerified(
    QString packageUrl, QString prefix, QString expectedSha256, PackageDownloadProgress progress) {
    requirePackageDigest(expectedSha256);
    auto download =
        _downloader->download(packageUrl, prefix, QStringLiteral(".zip"), std::move(progress));
    const PackageDownload archive = co_await download;
    try {
        checkPackageDigest(expectedSha256, archive.sha256);
    } catch (...) {
        removeDownload(archive.path);
        throw;
    }
    co_return archive;
}

void HarnessArchiveInstallation::removeDownload(const QString& path) const {
    try {
        _options.files->removeFile(path);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraHarness).noquote()
            << "Harness package download left behind (non-fatal):" << e.what();
    }
}

QCoro::Task<QString> HarnessArchiveInstallation::installKbFromUrl(
    QString kbId, QString kbsDir, QString packageUrl, QString version, QString expectedSha256,
    PackageDownloadProgress progress) {
    requireSafeKbNames(kbId, version);
    auto download = downloadVerified(packageUrl, "harness_kb_" + kbId + "_" + version + "_",
                                     expectedSha256, std::move(progress));
    const PackageDownload archive = co_await download;
    auto removal = qScopeGuard([this, path = archive.path] { removeDownload(path); });
    auto install = installKbFromArchive(archive.path, kbId, kbsDir, version, std::nullopt);
    const QString target = co_await install;
    co_return target;
}

QCoro::Task<QString> HarnessArchiveInstallation::installScenarioFromUrl(
    QString scenarioId, QString scenariosDir, QString packageUrl, QString version,
    QString expectedSha256, PackageDownloadProgress progress) {
    requireSafeScenarioNames(scenarioId, version);
    auto download =
        downloadVerified(packageUrl, "harness_scenario_" + scenarioId + "_" + version + "_",
                         expectedSha256, std::move(progress));
    const PackageDownload archive = co_await download;
    auto removal = qScopeGuard([this, path = archive.path] { removeDownload(path); });
    auto install =
        installScenarioFromArchive(archive.path, scenarioId, scenariosDir, version, std::nullopt);
    const QString directory = co_await install;
    co_return directory;
}

QCoro::Task<QString> HarnessArchiveInstallation::installScenarioFromArchive(
    QString archiveFile, QString scenarioId, QString scenariosDir, QString version,
    std::optional<QString> expectedSha256) {
    requireSafeScenarioNames(scenarioId, version);
    auto checking = checkSuppliedDigest(archiveFile, expectedSha256);
    co_await checking;
    ScenarioInstaller::Options installerOptions;
    installerOptions.archiveLimits = _options.archiveLimits;
    installerOptions.files = _options.files;
    ScenarioInstaller installer(scenariosDir, installerOptions);
    auto extraction = installer.extract(archiveFile);
    const ScenarioInstaller::Extraction extracted = co_await extraction;
    auto removeExtraction =
        qScopeGuard([files = _options.files, folder = extracted.extractionFolder] {
            try {
                files->removeRecursively(folder);
            } catch (const std::exception& e) {
                qCWarning(lcVelmoraHarness).noquote()
                    << "Harness scenario extraction left behind (non-fatal):" << e.what();
            }
        });
    // The package is judged on its definitions before anything installed is touched.
    requireOnlyScenario(ScenarioLoader::readDirectory(extracted.packageFolder), scenarioId,
                        version);
    auto install = installer.installFromDirectory(extracted.packageFolder);
    const ScenarioInstallationResult result = co_await install;
    if (!result.success) {
        throw std::runtime_error(
            result.error.value_or(QStringLiteral("Scenario installation failed")).toStdString());
    }
    requireOnlyScenario(result.scenarios, scenarioId, version);
    const QString directory = QDir::cleanPath(scenariosDir + u'/' + scenarioId);
    if (!QFileInfo(directory).isDir()) {
        throw std::runtime_error(
            ("Scenario package must be rooted at " + scenarioId + "/ in its ZIP archive")
                .toStdString());
    }
    qCInfo(lcVelmoraHarness).noquote()
        << "Scenario installed: " + scenarioId + "@" + version + " → " + directory;
    co_return directory;
}

QCoro::Task<QString> HarnessArchiveInstallation::installKbFromArchive(
    QString archiveFile, QString kbId, QString kbsDir, QString version,
    std::optional<QString> expectedSha256) {
    requireSafeKbNames(kbId, version);
    auto checking = checkSuppliedDigest(archiveFile, expectedSha256);
    co_await checking;
    const QString target = QDir::cleanPath(kbsDir + u'/' + kbId + u'/' + version);
    const qint64 stamp = packageStampMicros();
    const QString staging = target + QStringLiteral(".staging-") + QString::number(stamp);
    const QString backup = target + QStringLiteral(".backup-") + QString::number(stamp);
    // The folders the extraction makes above the staging, innermost first.
    QStringList madeFolders;
    for (const QString& folder : {QDir::cleanPath(kbsDir + u'/' + kbId), QDir::cleanPath(kbsDir)}) {
        if (!QFileInfo::exists(folder)) madeFolders.append(folder);
    }
    bool installed = false;
    const std::shared_ptr<PackageFileOperations> files = _options.files;
    auto removeStaging = qScopeGuard([files, staging, &madeFolders, &installed] {
        try {
            files->removeRecursively(staging);
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraHarness).noquote()
                << "Harness KB staging left behind (non-fatal):" << e.what();
        }
        if (installed) return;
        // rmdir takes a folder only while it is empty.
        for (const QString& folder : madeFolders) QDir().rmdir(folder);
    });
    const PackageArchiveExtractor extractor(_options.archiveLimits);
    try {
        auto extraction = extractor.extractOnWorker(archiveFile, staging);
        co_await extraction;
    } catch (const PackageArchiveError& e) {
        rethrowExtraction(e);
    }
    swapIntoPlace(*files, staging, target, backup, {});
    installed = true;
    qCInfo(lcVelmoraHarness).noquote() << "KB installed: " + kbId + "@" + version + " → " + target;
    co_return target;
}

void HarnessArchiveInstallation::discardSuppliedArchive(const QString& file) {
    try {
        PackageFileOperations::real()->removeFile(file);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraHarness).noquote()
            << "Harness supplied archive left behind (non-fatal):" << e.what();
    }
}

}  // namespace velmora
