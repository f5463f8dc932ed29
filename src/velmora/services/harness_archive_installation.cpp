#include "velmora/services/harness_archive_installation.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <stdexcept>

#include "velmora/core/package/package_archive_error.h"
#include "velmora/core/package/package_digest.h"
#include "velmora/core/package/package_path_component.h"
#include "velmora/core/package/package_swap.h"
#include "velmora/core/provider/providers/provider_errors.h"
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

// The extractor's refusal in the sync's terms: entry names are invalid arguments.
[[noreturn]] void rethrowExtraction(const PackageArchiveError& e) {
    switch (e.fault()) {
        case PackageArchiveFault::absolutePath:
        case PackageArchiveFault::traversal:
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

}  // namespace

HarnessArchiveInstallation::HarnessArchiveInstallation() : HarnessArchiveInstallation(Options{}) {}

HarnessArchiveInstallation::HarnessArchiveInstallation(Options options)
    : _options(std::move(options)),
      _downloader(std::make_unique<PackageDownloader>(_options.downloadLimits)) {}

HarnessArchiveInstallation::~HarnessArchiveInstallation() = default;

QCoro::Task<QString> HarnessArchiveInstallation::installKbFromUrl(
    QString kbId, QString kbsDir, QString packageUrl, QString version, QString expectedSha256,
    PackageDownloadProgress progress) {
    requireSafeKbNames(kbId, version);
    requirePackageDigest(expectedSha256);
    auto download = _downloader->download(packageUrl, "harness_kb_" + kbId + "_" + version + "_",
                                          QStringLiteral(".zip"), std::move(progress));
    const PackageDownload archive = co_await download;
    auto removeDownload = qScopeGuard([this, path = archive.path] {
        try {
            _options.files->removeFile(path);
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraHarness).noquote()
                << "Harness KB download left behind (non-fatal):" << e.what();
        }
    });
    checkPackageDigest(expectedSha256, archive.sha256);
    auto install = installKbFromArchive(archive.path, kbId, kbsDir, version, std::nullopt);
    const QString target = co_await install;
    co_return target;
}

QCoro::Task<QString> HarnessArchiveInstallation::installKbFromArchive(
    QString archiveFile, QString kbId, QString kbsDir, QString version,
    std::optional<QString> expectedSha256) {
    requireSafeKbNames(kbId, version);
    if (expectedSha256) {
        requirePackageDigest(*expectedSha256);
        auto hashing = sha256OfFileOnWorker(archiveFile);
        const QString actual = co_await hashing;
        checkPackageDigest(*expectedSha256, actual);
    }
    const QString target = QDir::cleanPath(kbsDir + u'/' + kbId + u'/' + version);
    const qint64 stamp = packageStampMicros();
    const QString staging = target + QStringLiteral(".staging-") + QString::number(stamp);
    const QString backup = target + QStringLiteral(".backup-") + QString::number(stamp);
    const std::shared_ptr<PackageFileOperations> files = _options.files;
    auto removeStaging = qScopeGuard([files, staging] {
        try {
            files->removeRecursively(staging);
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraHarness).noquote()
                << "Harness KB staging left behind (non-fatal):" << e.what();
        }
    });
    const PackageArchiveExtractor extractor(_options.archiveLimits);
    try {
        auto extraction = extractor.extractOnWorker(archiveFile, staging);
        co_await extraction;
    } catch (const PackageArchiveError& e) {
        rethrowExtraction(e);
    }
    swapIntoPlace(*files, staging, target, backup, {});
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
