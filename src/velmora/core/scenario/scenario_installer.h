#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

#include "velmora/core/package/package_archive_extractor.h"
#include "velmora/core/package/package_file_operations.h"
#include "velmora/core/scenario/velmic_scenario.h"

namespace velmora {

struct ScenarioInstallationResult {
    bool success = false;
    QList<VelmicScenario> scenarios;  // the installed ones, in installation order
    std::optional<QString> error;

    static ScenarioInstallationResult succeeded(QList<VelmicScenario> scenarios);
    static ScenarioInstallationResult failure(QString error);
};

// What() is "ScenarioInstallerException: <message>" and " (at <path>)" when a path is set.
class ScenarioInstallerException : public std::runtime_error {
public:
    ScenarioInstallerException(QString message, std::optional<QString> path = std::nullopt);

    const QString& message() const { return _message; }
    const std::optional<QString>& path() const { return _path; }

private:
    QString _message;
    std::optional<QString> _path;
};

// Installs scenario packages into the scenarios directory: every package root (a folder with
// SCENARIO.md or scenario.json, outermost first) is copied (links skipped, on a worker) into a
// staging folder once per scenario it defines, read back, then swapped in with a backup of each
// replaced folder; a failure restores every folder moved to the backup and removes new ones. A
// package that defines one id twice is refused before staging ("包内 Scenario id 重复: "). The
// installations into one directory run one after another (one lock per directory in the
// process), and each first repairs what an interrupted one left. Archives are extracted with every
// entry checked before anything is written (messages "ZIP 包含非法绝对路径: ", "ZIP 包含越界路径:
// ", "ZIP 包含链接或特殊文件: ", "ZIP 超出解压上限（…）"). Failures are results ("安装失败: " + the
// error); errors while finding roots reach the caller of installFromDirectory. UI thread.
class ScenarioInstaller {
public:
    struct Options {
        PackageArchiveLimits archiveLimits;
        std::shared_ptr<PackageFileOperations> files = PackageFileOperations::real();
    };

    explicit ScenarioInstaller(QString scenariosDirectory);
    ScenarioInstaller(QString scenariosDirectory, Options options);

    QCoro::Task<ScenarioInstallationResult> installFromZip(QString zipFile);
    QCoro::Task<ScenarioInstallationResult> installFromDirectory(QString folder);

    // Extracts `zipFile` into a new folder in PackageTempFolder and returns the package folder
    // (the single top folder, else the extraction folder) and the extraction folder. Throws
    // ScenarioInstallerException with the messages above.
    struct Extraction {
        QString packageFolder;
        QString extractionFolder;
    };
    QCoro::Task<Extraction> extract(QString zipFile) const;

    // The package roots below `folder`, outermost first.
    static QStringList findPackageRoots(const QString& folder);

    // What a killed installation left: each scenario folder missing from the directory is moved
    // back from a stale ".scenario-backup-…" folder, then every stale ".scenario-install-…" and
    // ".scenario-backup-…" folder is removed, except a backup holding an id that could not be
    // moved back. Each installation runs it first under the directory's lock; the start-up runs
    // it before any installation. Never throws: what cannot be moved or removed is logged and
    // left. The UI thread, or a worker while no installation runs.
    void repairStaleFolders() const;

private:
    void rollBack(const QStringList& staged, const QStringList& movedToBackup,
                  const QStringList& swapped, const QString& backup) const;

    QString _scenariosDirectory;
    Options _options;
};

}  // namespace velmora
