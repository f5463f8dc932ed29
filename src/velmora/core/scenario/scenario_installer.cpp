#include "velmora/core/scenario/scenario_installer.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

#include "velmora/core/package/package_archive_error.h"
#include "velmora/core/package/package_install_pipeline.h"
#include "velmora/core/package/package_swap.h"
#include "velmora/core/package/package_temp_folder.h"
#include "velmora/core/scenario/scenario_loader.h"
#include "velmora/core/scenario/scenario_logging.h"
#include "velmora/core/utils/safe_path_component.h"

namespace velmora {

namespace {

QString failureText(const std::exception& e) {
    return QStringLiteral("安装失败: ") + QString::fromUtf8(e.what());
}

[[noreturn]] void rethrowRefusal(const PackageArchiveError& e, const PackageArchiveLimits& limits) {
    const QString& name = e.entryName();
    switch (e.fault()) {
        case PackageArchiveFault::absolutePath:
            throw ScenarioInstallerException(QStringLiteral("ZIP 包含非法绝对路径: ") + name);
        case PackageArchiveFault::traversal:
            throw ScenarioInstallerException(QStringLiteral("ZIP 包含越界路径: ") + name);
        case PackageArchiveFault::linkOrSpecial:
            throw ScenarioInstallerException(QStringLiteral("ZIP 包含链接或特殊文件: ") + name);
        case PackageArchiveFault::notUtf8:
            throw ScenarioInstallerException(QStringLiteral("ZIP 条目名称不是 UTF-8: ") + name);
        case PackageArchiveFault::duplicateName:
            throw ScenarioInstallerException(QStringLiteral("ZIP 包含重复条目: ") + name);
        case PackageArchiveFault::limits:
            throw ScenarioInstallerException(
                QStringLiteral("ZIP 超出解压上限（%1 个条目，%2 字节）")
                    .arg(limits.maxEntries)
                    .arg(limits.maxTotalBytes));
        case PackageArchiveFault::unreadable:
        case PackageArchiveFault::writeFailed:
            break;
    }
    throw ScenarioInstallerException(e.message());
}

}  // namespace

ScenarioInstallationResult ScenarioInstallationResult::succeeded(QList<VelmicScenario> scenarios) {
    ScenarioInstallationResult result;
    result.success = true;
    result.scenarios = std::move(scenarios);
    return result;
}

ScenarioInstallationResult ScenarioInstallationResult::failure(QString error) {
    ScenarioInstallationResult result;
    result.error = std::move(error);
    return result;
}

ScenarioInstallerException::ScenarioInstallerException(QString message, std::optional<QString> path)
    : std::runtime_error((QStringLiteral("ScenarioInstallerException: ") + message +
                          (path ? QStringLiteral(" (at ") + *path + u')' : QString()))
                             .toStdString()),
      _message(std::move(message)),
      _path(std::move(path)) {}

ScenarioInstaller::ScenarioInstaller(QString scenariosDirectory)
    : ScenarioInstaller(std::move(scenariosDirectory), Options{}) {}

ScenarioInstaller::ScenarioInstaller(QString scenariosDirectory, Options options)
    : _scenariosDirectory(std::move(scenariosDirectory)), _options(std::move(options)) {}

QStringList ScenarioInstaller::findPackageRoots(const QString& folder) {
    QStringList candidates;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = info.fileName().toLower();
        if (name != QLatin1String("scenario.md") && name != QLatin1String("scenario.json"))
            continue;
        const QString parent = QDir::cleanPath(info.absolutePath());
        if (!candidates.contains(parent)) candidates.append(parent);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const QString& a, const QString& b) { return a.size() < b.size(); });
    QStringList roots;
    for (const QString& candidate : candidates) {
        const bool inside = std::any_of(roots.begin(), roots.end(), [&](const QString& root) {
            return candidate == root || candidate.startsWith(root + u'/');
        });
        if (!inside) roots.append(candidate);
    }
    return roots;
}

QCoro::Task<ScenarioInstaller::Extraction> ScenarioInstaller::extract(QString zipFile) const {
    const QString root = PackageTempFolder::uniquePath(QStringLiteral("scenario_extract_"));
    const PackageArchiveExtractor extractor(_options.archiveLimits);
    std::optional<PackageArchiveError> refused;
    try {
        auto extraction = extractor.extractOnWorker(zipFile, root);
        co_await extraction;
    } catch (const PackageArchiveError& e) {
        refused = e;
    }
    if (refused) {
        _options.files->removeRecursively(root);
        rethrowRefusal(*refused, _options.archiveLimits);
    }
    const QStringList top =
        QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    Extraction out{root, root};
    if (top.size() == 1 && QFileInfo(root + u'/' + top.first()).isDir()) {
        out.packageFolder = root + u'/' + top.first();
    }
    co_return out;
}

QCoro::Task<ScenarioInstallationResult> ScenarioInstaller::installFromZip(QString zipFile) {
    qCInfo(lcVelmoraScenario).noquote()
        << "ScenarioInstaller: Installing scenario package from zip: " + zipFile;
    if (!QFileInfo(zipFile).isFile()) {
        co_return ScenarioInstallationResult::failure(QStringLiteral("ZIP 文件不存在: ") + zipFile);
    }
    std::optional<QString> extractionFolder;
    std::optional<QString> failure;
    ScenarioInstallationResult result;
    try {
        auto extraction = extract(zipFile);
        const Extraction extracted = co_await extraction;
        extractionFolder = extracted.extractionFolder;
        auto install = installFromDirectory(extracted.packageFolder);
        result = co_await install;
        _options.files->removeRecursively(extracted.extractionFolder);
    } catch (const std::exception& e) {
        failure = failureText(e);
    }
    if (!failure) co_return result;
    qCCritical(lcVelmoraScenario).noquote()
        << "ScenarioInstaller: Failed to install scenario package from zip:" << *failure;
    if (extractionFolder) {
        try {
            _options.files->removeRecursively(*extractionFolder);
        } catch (const std::exception&) {
        }
    }
    co_return ScenarioInstallationResult::failure(*failure);
}

QCoro::Task<ScenarioInstallationResult> ScenarioInstaller::installFromDirectory(QString folder) {
    qCInfo(lcVelmoraScenario).noquote()
        << "ScenarioInstaller: Installing scenario package from directory: " + folder;
    if (!QFileInfo(folder).isDir()) {
        co_return ScenarioInstallationResult::failure(QStringLiteral("文件夹不存在: ") + folder);
    }
    const QStringList roots = findPackageRoots(folder);
    if (roots.isEmpty()) {
        co_return ScenarioInstallationResult::failure(
            QStringLiteral("包格式不正确：未找到 SCENARIO.md 或 scenario.json"));
    }
    if (!QDir().mkpath(_scenariosDirectory)) {
        throw ScenarioInstallerException(QStringLiteral("Cannot create ") + _scenariosDirectory);
    }
    PackageFileOperations& files = *_options.files;
    const QString staging = _scenariosDirectory + QStringLiteral("/.scenario-install-") +
                            QString::number(packageStampMicros());
    const QString backup = _scenariosDirectory + QStringLiteral("/.scenario-backup-") +
                           QString::number(packageStampMicros());
    QList<VelmicScenario> installed;
    QStringList staged;
    QStringList swapped;
    try {
        for (const QString& root : roots) {
            const QList<VelmicScenario> scenarios = ScenarioLoader::readDirectory(root);
            if (scenarios.isEmpty()) {
                throw ScenarioInstallerException(QStringLiteral("包内未能解析到有效 Scenario"),
                                                 root);
            }
            for (const VelmicScenario& scenario : scenarios) {
                const QString id = scenario.id.trimmed();
                if (!isSafePathComponent(id)) {
                    throw ScenarioInstallerException(
                        QStringLiteral("Scenario id 不能作为安全目录名: ") + scenario.id, root);
                }
                const QString copy = staging + u'/' + id;
                copyPackageDirectory(root, copy);
                QList<VelmicScenario> kept;
                for (const VelmicScenario& read : ScenarioLoader::readDirectory(copy)) {
                    if (read.id == id) kept.append(read);
                }
                if (kept.isEmpty()) {
                    throw ScenarioInstallerException(
                        QStringLiteral("安装后未能解析到 Scenario ") + id, copy);
                }
                installed.append(kept);
                staged.append(id);
            }
        }
        for (const QString& id : staged) {
            const QString target = _scenariosDirectory + u'/' + id;
            if (QFileInfo(target).isDir()) {
                if (!QDir().mkpath(backup)) {
                    throw ScenarioInstallerException(QStringLiteral("Cannot create ") + backup);
                }
                files.rename(target, backup + u'/' + id);
            }
            files.rename(staging + u'/' + id, target);
            swapped.append(id);
        }
        files.removeRecursively(backup);
        files.removeRecursively(staging);
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraScenario).noquote()
            << "ScenarioInstaller: Failed to install scenario package from directory:" << e.what();
        for (const QString& id : swapped) {
            const QString target = _scenariosDirectory + u'/' + id;
            try {
                files.removeRecursively(target);
                if (QFileInfo(backup + u'/' + id).isDir()) files.rename(backup + u'/' + id, target);
            } catch (const std::exception& rollback) {
                qCCritical(lcVelmoraScenario).noquote()
                    << "ScenarioInstaller: rollback of" << id << "failed:" << rollback.what();
            }
        }
        // A backup whose restore failed is the only copy of that scenario: it stays.
        try {
            files.removeRecursively(staging);
            if (QDir(backup).isEmpty()) files.removeRecursively(backup);
        } catch (const std::exception&) {
        }
        co_return ScenarioInstallationResult::failure(failureText(e));
    }
    co_return ScenarioInstallationResult::succeeded(installed);
}

}  // namespace velmora
