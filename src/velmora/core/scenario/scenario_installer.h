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
// SCENARIO.md or scenario.json, outermost first) is copied (links skipped) into a staging folder
// once per scenario it defines, read back, then swapped in with a backup of each replaced
// folder; a failure restores what was swapped. Archives are extracted with every entry checked
// before anything is written (messages "ZIP 包含非法绝对路径: ", "ZIP 包含越界路径: ",
// "ZIP 包含链接或特殊文件: ", "ZIP 超出解压上限（…）"). Failures are results ("安装失败: " + the
// error); errors while finding roots reach the caller of installFromDirectory. UI thread; file
// work runs in place.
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

private:
    QString _scenariosDirectory;
    Options _options;
};

}  // namespace velmora
