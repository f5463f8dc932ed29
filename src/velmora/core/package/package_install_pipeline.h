#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "velmora/core/package/package_archive_extractor.h"
#include "velmora/core/package/package_downloader.h"
#include "velmora/core/package/package_file_operations.h"

namespace velmora {

// How one installer differs from the other (plug-in, skill).
struct PackageInstallerKind {
    QString className;      // "PluginInstaller": log lines begin with it
    QString exceptionName;  // "PluginInstallerException"
    QString noun;           // "plugin": log texts, temporary and staging names
    QString title;          // "Plugin": the success line
    QString entryFile;      // "plugin.json"
};

// The kind's reading of a package; each throws PackageInstallerException (or lets the reader's
// error through) and returns the package's installation name.
struct PackageInstallerHooks {
    // Validates the package folder whose entry file is `entryFile`.
    std::function<QString(const QString& directory, const QString& entryFile)> validate;
    // Loads the staged copy, keeping what it read for the result.
    std::function<void(const QString& staging)> loadStaged;
};

// What a caller expects of the package, checked before anything reaches the installation
// directory: its digest, and a check of the staged copy under its installation name that
// returns a failure name (none when it passes).
struct PackageInstallChecks {
    QString expectedSha256;  // required by installFromUrl; checked by installFromZip when set
    std::function<std::optional<QString>(const QString& staging, const QString& name)> verifyStaged;
    PackageDownloadProgress progress;
};

// The outcome of one public installation; never thrown.
struct PackageInstallOutcome {
    bool success = false;
    std::optional<QString> error;        // "Installation failed: <error text>"
    std::optional<QString> installPath;  // the target; on a zip failure the extracted folder
    std::optional<QString> verificationFailure;  // what verifyStaged reported
};

// The installers' one pipeline: download (capped, digested) into PackageTempFolder, extract with
// every entry checked before anything is written, find the entry file (at the top or in one
// immediate subfolder, which is then the package), validate and name the package, copy it
// (links skipped) beside the target, load and check the staged copy, swap it into place with a
// backup, and remove everything temporary. The previous installation survives every failure
// before the swap, and a failed swap restores it. Each installation first repairs what a killed
// one left in the installation directory (repairInterrupted). Extraction, hashing and copying run
// on a worker thread. UI thread.
class PackageInstallPipeline {
public:
    struct Options {
        PackageArchiveLimits archiveLimits;
        PackageDownloadLimits downloadLimits;
        std::shared_ptr<PackageFileOperations> files = PackageFileOperations::real();
    };

    PackageInstallPipeline(PackageInstallerKind kind, QString installationDirectory,
                           Options options);
    ~PackageInstallPipeline();

    QCoro::Task<PackageInstallOutcome> installFromUrl(QString url, PackageInstallerHooks hooks,
                                                      PackageInstallChecks checks);
    QCoro::Task<PackageInstallOutcome> installFromZip(QString zipPath, PackageInstallerHooks hooks,
                                                      PackageInstallChecks checks);

    const QString& installationDirectory() const { return _installationDirectory; }

    // What a killed installation of `kind` into `installationDirectory` left: a package missing
    // beside its
    // ".<noun>-backup-<name>-<stamp>" folder is moved back, then every staging and backup folder
    // but those of installations still running in this process (and a backup that could not be
    // moved back) is removed. Each installation runs it first; the start-up runs it before any
    // installation. Never throws: what cannot be moved or removed is logged and left. The UI
    // thread, or a worker while no installation runs.
    static void repairInterrupted(const PackageInstallerKind& kind,
                                  const QString& installationDirectory,
                                  PackageFileOperations& files);

private:
    struct Attempt;

    QCoro::Task<QString> extractZip(QString zipFile, std::shared_ptr<Attempt> attempt);
    QCoro::Task<QString> installFromDirectory(QString directory, PackageInstallerHooks hooks,
                                              PackageInstallChecks checks,
                                              std::shared_ptr<Attempt> attempt);
    QStringList cleanupOnFailure(const QStringList& cleanupList,
                                 const std::optional<QString>& extractedDirectory) const;
    [[noreturn]] void fail(const QString& message, const QString& path) const;
    QString logPrefix() const;

    PackageInstallerKind _kind;
    QString _installationDirectory;
    Options _options;
    std::unique_ptr<PackageDownloader> _downloader;
};

// Copies `source` into `destination` (made with its parents): files overwritten, folders made,
// links and anything else skipped with a debug line. Throws std::runtime_error when a copy
// fails. Any thread.
void copyPackageDirectory(const QString& source, const QString& destination);

// copyPackageDirectory as a job for runOnWorker: the error's text, none when the copy succeeded.
struct PackageDirectoryCopy {
    QString source;
    QString destination;
    std::optional<QString> operator()() const;
};

}  // namespace velmora
