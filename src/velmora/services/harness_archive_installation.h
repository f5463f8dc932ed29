#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "models/harness/harness_bundled_archive_installer.h"
#include "velmora/core/package/package_archive_extractor.h"
#include "velmora/core/package/package_downloader.h"
#include "velmora/core/package/package_file_operations.h"

namespace velmora {

// The installations the package sync does itself: knowledge bases into kbsDir/kbId/version
// (every version its own folder), scenario packages through ScenarioInstaller, and the hand-over of
// a supplied archive in place of a download. Archives are checked whole before anything is written
// (PackageArchiveExtractor), their digest before they are opened; extraction and hashing run on a
// worker thread. Failures throw: InvalidArgumentError for an unsafe id, version or entry name,
// std::runtime_error (or PackageDownloadError) for the rest. Before the swap a failure leaves the
// previous version as it was; a failed swap restores it; staging folders and downloads never
// survive. UI thread.
class HarnessArchiveInstallation {
public:
    struct Options {
        PackageArchiveLimits archiveLimits;
        PackageDownloadLimits downloadLimits;
        std::shared_ptr<PackageFileOperations> files = PackageFileOperations::real();
    };

    HarnessArchiveInstallation();
    explicit HarnessArchiveInstallation(Options options);
    ~HarnessArchiveInstallation();

    // Downloads `packageUrl` (refusing an empty `expectedSha256` before anything is fetched),
    // compares its digest, installs it and deletes the download. Returns the version folder.
    QCoro::Task<QString> installKbFromUrl(QString kbId, QString kbsDir, QString packageUrl,
                                          QString version, QString expectedSha256,
                                          PackageDownloadProgress progress = {});
    // Installs a local archive; with `expectedSha256` its digest is compared first. The archive
    // itself is left where it is.
    QCoro::Task<QString> installKbFromArchive(QString archiveFile, QString kbId, QString kbsDir,
                                              QString version,
                                              std::optional<QString> expectedSha256);

    // The same for a scenario package: it must hold scenarioId at exactly `version` and no other
    // scenario ("Installed package does not contain <id>@<version>", "Scenario package holds
    // other scenarios: <ids>"), checked on the extracted definitions before ScenarioInstaller
    // touches scenariosDir. Returns scenariosDir/scenarioId.
    QCoro::Task<QString> installScenarioFromUrl(QString scenarioId, QString scenariosDir,
                                                QString packageUrl, QString version,
                                                QString expectedSha256,
                                                PackageDownloadProgress progress = {});
    QCoro::Task<QString> installScenarioFromArchive(QString archiveFile, QString scenarioId,
                                                    QString scenariosDir, QString version,
                                                    std::optional<QString> expectedSha256);

    // Runs `action` on the archive `provider` hands out for (kind, id, packageUrl) and deletes
    // that file afterwards, also when the action fails. A failing provider deletes nothing.
    template <class T>
    static QCoro::Task<T> withSuppliedArchive(models::HarnessArchiveProvider provider,
                                              models::HarnessPackageKind kind, QString id,
                                              QString packageUrl,
                                              std::function<QCoro::Task<T>(QString)> action);

private:
    static void discardSuppliedArchive(const QString& file);
    // Downloads into PackageTempFolder and checks the digest; the caller removes the file.
    QCoro::Task<PackageDownload> downloadVerified(QString packageUrl, QString prefix,
                                                  QString expectedSha256,
                                                  PackageDownloadProgress progress);
    void removeDownload(const QString& path) const;

    Options _options;
    std::unique_ptr<PackageDownloader> _downloader;
};

template <class T>
QCoro::Task<T> HarnessArchiveInstallation::withSuppliedArchive(
    models::HarnessArchiveProvider provider, models::HarnessPackageKind kind, QString id,
    QString packageUrl, std::function<QCoro::Task<T>(QString)> action) {
    auto supplied = provider(kind, id, packageUrl);
    const QString file = co_await supplied;
    std::exception_ptr failure;
    std::optional<T> result;
    try {
        auto run = action(file);
        result.emplace(co_await run);
    } catch (...) {
        failure = std::current_exception();
    }
    discardSuppliedArchive(file);
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*result);
}

}  // namespace velmora
