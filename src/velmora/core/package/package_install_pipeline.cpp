#include "velmora/core/package/package_install_pipeline.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "framework/core/log_redaction.h"
#include "velmora/core/package/package_archive_error.h"
#include "velmora/core/package/package_digest.h"
#include "velmora/core/package/package_installer_exception.h"
#include "velmora/core/package/package_logging.h"
#include "velmora/core/package/package_stale_folders.h"
#include "velmora/core/package/package_swap.h"
#include "velmora/core/package/package_temp_folder.h"
#include "velmora/core/path/safe_path_component.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

struct PackageInstallPipeline::Attempt {
    QStringList cleanupList;
    QString extractionRoot;
    std::optional<QString> verificationFailure;
};

namespace {

QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The entry file at the top of `directory`, else in its first immediate subfolder (by name).
std::optional<QString> findEntryFile(const QString& directory, const QString& entryFile) {
    const QString top = directory + u'/' + entryFile;
    if (QFileInfo(top).isFile()) return top;
    const QStringList folders = QDir(directory).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QString& folder : folders) {
        const QString nested = directory + u'/' + folder + u'/' + entryFile;
        if (QFileInfo(nested).isFile()) return nested;
    }
    return std::nullopt;
}

// The staging folders of this process's installations in progress: a repair leaves them alone.
// UI thread.
QSet<QString>& liveStagingFolders() {
    static QSet<QString> live;
    return live;
}

struct Removal {
    std::shared_ptr<PackageFileOperations> files;
    QString path;
    std::optional<QString> operator()() const {
        try {
            files->removeRecursively(path);
            return std::nullopt;
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
};

}  // namespace

std::optional<QString> PackageDirectoryCopy::operator()() const {
    try {
        copyPackageDirectory(source, destination);
        return std::nullopt;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

void copyPackageDirectory(const QString& source, const QString& destination) {
    if (!QDir().mkpath(destination)) {
        throw std::runtime_error(("Cannot create " + destination).toStdString());
    }
    const QDir base(source);
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = destination + u'/' + base.relativeFilePath(info.filePath());
        if (info.isSymLink() || (!info.isDir() && !info.isFile())) {
            qCDebug(lcVelmoraPackage).noquote()
                << "PackageInstaller: skipped link or special file" << info.filePath();
            continue;
        }
        if (info.isDir()) {
            if (!QDir().mkpath(target)) {
                throw std::runtime_error(("Cannot create " + target).toStdString());
            }
            continue;
        }
        QFile::remove(target);
        if (!QFile::copy(info.filePath(), target)) {
            throw std::runtime_error(("Cannot copy " + info.filePath()).toStdString());
        }
    }
}

PackageInstallPipeline::PackageInstallPipeline(PackageInstallerKind kind,
                                               QString installationDirectory, Options options)
    : _kind(std::move(kind)),
      _installationDirectory(std::move(installationDirectory)),
      _options(std::move(options)),
      _downloader(std::make_unique<PackageDownloader>(_options.downloadLimits)) {}

PackageInstallPipeline::~PackageInstallPipeline() = default;

QString PackageInstallPipeline::logPrefix() const { return _kind.className + QStringLiteral(":"); }

void PackageInstallPipeline::fail(const QString& message, const QString& path) const {
    throw PackageInstallerException(_kind.exceptionName, message, path);
}

QCoro::Task<PackageInstallOutcome> PackageInstallPipeline::installFromUrl(
    QString url, PackageInstallerHooks hooks, PackageInstallChecks checks) {
    const QString shownUrl = framework::urlForLog(QUrl(url));
    qCInfo(lcVelmoraPackage).noquote()
        << logPrefix() << "Installing " + _kind.noun + " from URL: " + shownUrl;
    auto attempt = std::make_shared<Attempt>();
    std::exception_ptr failure;
    PackageInstallOutcome result;
    try {
        try {
            requirePackageDigest(checks.expectedSha256);
        } catch (const std::exception& e) {
            fail(QString::fromUtf8(e.what()), shownUrl);
        }
        qCInfo(lcVelmoraPackage).noquote() << logPrefix() << "Downloading zip file...";
        PackageDownload archive;
        const PackageDownloadProgress outer = checks.progress;
        const QString prefix = logPrefix();
        PackageDownloadProgress progress = [outer, prefix](qint64 received, qint64 total) {
            if (total > 0) {
                qCDebug(lcVelmoraPackage).noquote()
                    << prefix
                    << QStringLiteral("Download progress: %1% (%2 / %3 bytes)")
                           .arg(double(received) / double(total) * 100.0, 0, 'f', 1)
                           .arg(received)
                           .arg(total);
            }
            if (outer) outer(received, total);
        };
        try {
            qCInfo(lcVelmoraPackage).noquote() << logPrefix() << "Downloading from: " + shownUrl;
            auto download = _downloader->download(url, _kind.noun + QStringLiteral("_download_"),
                                                  QStringLiteral(".zip"), progress);
            archive = co_await download;
        } catch (const std::exception& e) {
            fail(QStringLiteral("Failed to download zip file: ") + QString::fromUtf8(e.what()),
                 shownUrl);
        }
        attempt->cleanupList.append(archive.path);
        qCInfo(lcVelmoraPackage).noquote()
            << logPrefix() << "Downloaded: " + QString::number(archive.size) + " bytes";
        qCInfo(lcVelmoraPackage).noquote() << logPrefix() << "Downloaded to: " + archive.path;
        try {
            checkPackageDigest(checks.expectedSha256, archive.sha256);
        } catch (const std::exception& e) {
            fail(QString::fromUtf8(e.what()), shownUrl);
        }
        PackageInstallChecks verified = checks;
        verified.expectedSha256.clear();
        auto install = installFromZip(archive.path, hooks, verified);
        result = co_await install;
        try {
            _options.files->removeFile(archive.path);
            qCInfo(lcVelmoraPackage).noquote()
                << logPrefix() << "Cleaned up downloaded zip: " + archive.path;
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraPackage).noquote()
                << logPrefix() << "Downloaded zip left behind (non-fatal):" << e.what();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return result;
    const QString text = errorText(failure);
    qCCritical(lcVelmoraPackage).noquote()
        << logPrefix() << "Failed to install " + _kind.noun + " from URL:" << text;
    cleanupOnFailure(attempt->cleanupList, std::nullopt);
    PackageInstallOutcome failed;
    failed.error = QStringLiteral("Installation failed: ") + text;
    co_return failed;
}

QCoro::Task<PackageInstallOutcome> PackageInstallPipeline::installFromZip(
    QString zipPath, PackageInstallerHooks hooks, PackageInstallChecks checks) {
    qCInfo(lcVelmoraPackage).noquote()
        << logPrefix() << "Installing " + _kind.noun + " from zip: " + zipPath;
    auto attempt = std::make_shared<Attempt>();
    std::optional<QString> extracted;
    std::exception_ptr failure;
    PackageInstallOutcome result;
    try {
        if (!QFileInfo(zipPath).isFile()) fail(QStringLiteral("Zip file not found"), zipPath);
        if (!checks.expectedSha256.isEmpty()) {
            auto hashing = sha256OfFileOnWorker(zipPath);
            const QString actual = co_await hashing;
            try {
                checkPackageDigest(checks.expectedSha256, actual);
            } catch (const std::exception& e) {
                fail(QString::fromUtf8(e.what()), zipPath);
            }
        }
        qCInfo(lcVelmoraPackage).noquote() << logPrefix() << "Extracting zip file...";
        auto extraction = extractZip(zipPath, attempt);
        extracted = co_await extraction;
        qCInfo(lcVelmoraPackage).noquote() << logPrefix() << "Extracted to: " + *extracted;
        auto install = installFromDirectory(*extracted, hooks, checks, attempt);
        const QString target = co_await install;
        result.success = true;
        result.installPath = target;
        // Removing a large extraction takes a while: off the UI thread.
        Removal removal{_options.files, attempt->extractionRoot};
        const std::optional<QString> removalError = co_await runOnWorker(std::move(removal));
        if (removalError) {
            qCWarning(lcVelmoraPackage).noquote()
                << logPrefix() << "Extracted directory left behind (non-fatal):" << *removalError;
        } else {
            qCInfo(lcVelmoraPackage).noquote()
                << logPrefix() << "Cleaned up extracted directory: " + attempt->extractionRoot;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return result;
    const QString text = errorText(failure);
    qCCritical(lcVelmoraPackage).noquote()
        << logPrefix() << "Failed to install " + _kind.noun + " from zip:" << text;
    cleanupOnFailure(attempt->cleanupList, extracted);
    PackageInstallOutcome failed;
    failed.error = QStringLiteral("Installation failed: ") + text;
    failed.installPath = extracted;
    failed.verificationFailure = attempt->verificationFailure;
    co_return failed;
}

QCoro::Task<QString> PackageInstallPipeline::extractZip(QString zipFile,
                                                        std::shared_ptr<Attempt> attempt) {
    const QString root = PackageTempFolder::uniquePath(_kind.noun + QStringLiteral("_extract_"));
    const PackageArchiveExtractor extractor(_options.archiveLimits);
    std::optional<PackageArchiveError> refused;
    std::optional<QString> broken;
    try {
        if (!QDir().mkdir(root)) fail(QStringLiteral("Cannot create ") + root, zipFile);
        attempt->extractionRoot = root;
        attempt->cleanupList.append(root);
        auto extraction = extractor.extractOnWorker(zipFile, root);
        const qsizetype count = co_await extraction;
        qCInfo(lcVelmoraPackage).noquote()
            << logPrefix() << "Extracted " + QString::number(count) + " files";
    } catch (const PackageArchiveError& e) {
        refused = e;
    } catch (const std::exception& e) {
        broken = QString::fromUtf8(e.what());
    }
    if (refused) {
        const QString inner = PackageInstallerException(
                                  _kind.exceptionName, refused->message(),
                                  refused->entryName().isEmpty() ? zipFile : refused->entryName())
                                  .what();
        fail(QStringLiteral("Failed to extract zip file: ") + inner, zipFile);
    }
    if (broken) fail(QStringLiteral("Failed to extract zip file: ") + *broken, zipFile);
    const QStringList top =
        QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (top.size() == 1 && QFileInfo(root + u'/' + top.first()).isDir()) {
        const QString single = root + u'/' + top.first();
        qCInfo(lcVelmoraPackage).noquote()
            << logPrefix() << "Using single extracted directory: " + single;
        co_return single;
    }
    co_return root;
}

QCoro::Task<QString> PackageInstallPipeline::installFromDirectory(
    QString directory, PackageInstallerHooks hooks, PackageInstallChecks checks,
    std::shared_ptr<Attempt> attempt) {
    if (!QFileInfo(directory).isDir()) fail(QStringLiteral("Directory not found"), directory);
    const std::optional<QString> entry = findEntryFile(directory, _kind.entryFile);
    if (!entry) fail(_kind.entryFile + QStringLiteral(" not found in directory"), directory);
    // A package one level down installs from its own folder.
    const QString packageDir = QFileInfo(*entry).path();
    const QString name = hooks.validate(packageDir, *entry);
    // The staging and backup folders beside the packages are dot names: a package named like one
    // would be moved or removed by the next installation's repair.
    if (!isSafePathComponent(name) || name.startsWith(u'.')) {
        fail(QStringLiteral("Invalid ") + _kind.noun + QStringLiteral(" installation name"), name);
    }
    const QString base = _installationDirectory;
    const QString target = base + u'/' + name;
    const QString stamp = name + u'-' + QString::number(packageStampMicros());
    const QString staging =
        base + QStringLiteral("/.") + _kind.noun + QStringLiteral("-staging-") + stamp;
    const QString backup =
        base + QStringLiteral("/.") + _kind.noun + QStringLiteral("-backup-") + stamp;
    repairInterrupted(_kind, _installationDirectory, *_options.files);
    const QString live = QDir::cleanPath(staging);
    liveStagingFolders().insert(live);
    const auto notLive = qScopeGuard([live] { liveStagingFolders().remove(live); });
    attempt->cleanupList.append(staging);
    PackageDirectoryCopy copying{packageDir, staging};
    const std::optional<QString> copyError = co_await runOnWorker(std::move(copying));
    if (copyError) fail(*copyError, staging);
    if (!QFileInfo(staging + u'/' + _kind.entryFile).isFile()) {
        fail(_kind.entryFile + QStringLiteral(" not found in staged installation"), staging);
    }
    hooks.loadStaged(staging);
    if (checks.verifyStaged) {
        if (const std::optional<QString> problem = checks.verifyStaged(staging, name)) {
            attempt->verificationFailure = problem;
            _options.files->removeRecursively(staging);
            fail(QStringLiteral("Staged package failed verification: ") + *problem, staging);
        }
    }
    try {
        swapIntoPlace(
            *_options.files, staging, target, backup,
            QStringLiteral("Atomic ") + _kind.noun + QStringLiteral(" replacement failed: "));
    } catch (const std::exception& e) {
        try {
            _options.files->removeRecursively(staging);
        } catch (const std::exception&) {
        }
        fail(QString::fromUtf8(e.what()), target);
    }
    attempt->cleanupList.removeAll(staging);
    qCInfo(lcVelmoraPackage).noquote()
        << logPrefix() << "✅ " + _kind.title + " installed successfully: " + name;
    co_return target;
}

void PackageInstallPipeline::repairInterrupted(const PackageInstallerKind& kind,
                                               const QString& installationDirectory,
                                               PackageFileOperations& files) {
    const QDir directory(installationDirectory);
    const QString logPrefix = kind.className + u':';
    const QString stagingPrefix = u'.' + kind.noun + QStringLiteral("-staging-");
    const QString backupPrefix = u'.' + kind.noun + QStringLiteral("-backup-");
    // A backup whose package could not be put back may be its only copy.
    QStringList keptBackups;
    for (const QString& backup : directory.entryList(
             {backupPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        // "<prefix><name>-<stamp>": the package was killed between the two renames of its swap.
        const QString stamped = backup.mid(backupPrefix.size());
        const QString name = stamped.left(std::max<qsizetype>(stamped.lastIndexOf(u'-'), 0));
        if (!isSafePathComponent(name) || pathExists(directory.filePath(name))) continue;
        try {
            files.rename(directory.filePath(backup), directory.filePath(name));
            qCWarning(lcVelmoraPackage).noquote()
                << logPrefix << "restored " + name + " from an interrupted installation";
        } catch (const std::exception& e) {
            keptBackups.append(backup);
            qCWarning(lcVelmoraPackage).noquote()
                << logPrefix
                << "Cannot restore " + name + ": " + QString::fromUtf8(e.what()) + "; " + backup +
                       " kept (non-fatal)";
        }
    }
    removeStaleFolders(
        files, installationDirectory, {stagingPrefix, backupPrefix},
        [&](const QString& path) {
            return !liveStagingFolders().contains(QDir::cleanPath(path)) &&
                   !keptBackups.contains(QFileInfo(path).fileName());
        },
        kind.className);
}

QStringList PackageInstallPipeline::cleanupOnFailure(
    const QStringList& cleanupList, const std::optional<QString>& extractedDirectory) const {
    QStringList removed;
    if (extractedDirectory && QFileInfo(*extractedDirectory).isDir()) {
        try {
            _options.files->removeRecursively(*extractedDirectory);
            removed.append(*extractedDirectory);
            qCInfo(lcVelmoraPackage).noquote()
                << logPrefix() << "Cleaned up extracted directory: " + *extractedDirectory;
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraPackage).noquote()
                << logPrefix() << "Failed to clean up extracted directory:" << e.what();
        }
    }
    for (auto it = cleanupList.crbegin(); it != cleanupList.crend(); ++it) {
        if (!pathExists(*it)) continue;
        try {
            _options.files->removeRecursively(*it);
            removed.append(*it);
            qCInfo(lcVelmoraPackage).noquote() << logPrefix() << "Cleaned up: " + *it;
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraPackage).noquote()
                << logPrefix() << "Failed to clean up " + *it + ":" << e.what();
        }
    }
    return removed;
}

}  // namespace velmora
