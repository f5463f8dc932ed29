#include "velmora/core/scenario/scenario_installer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <utility>

#include "framework/core/json/json.h"
#include "framework/platform/async_mutex.h"
#include "velmora/core/package/package_archive_error.h"
#include "velmora/core/package/package_install_pipeline.h"
#include "velmora/core/package/package_stale_folders.h"
#include "velmora/core/package/package_swap.h"
#include "velmora/core/package/package_temp_folder.h"
#include "velmora/core/path/safe_path_component.h"
#include "velmora/core/scenario/scenario_loader.h"
#include "velmora/core/scenario/scenario_logging.h"
#include "velmora/core/worker_thread.h"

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

// One lock per scenarios directory for the whole process, so that two installations into one
// folder run one after the other. UI thread only.
std::shared_ptr<framework::AsyncMutex> installLockFor(const QString& directory) {
    static QHash<QString, std::weak_ptr<framework::AsyncMutex>> locks;
    for (auto it = locks.begin(); it != locks.end();) {
        it = it->expired() ? locks.erase(it) : std::next(it);
    }
    const QString canonical = QFileInfo(directory).canonicalFilePath();
    std::weak_ptr<framework::AsyncMutex>& slot = locks[canonical];
    std::shared_ptr<framework::AsyncMutex> lock = slot.lock();
    if (!lock) {
        lock = std::make_shared<framework::AsyncMutex>();
        slot = lock;
    }
    return lock;
}

// Why a package root gave no scenario, after "包内未能解析到有效 Scenario": the definitions that
// failed to load, or that the root holds no "SCENARIO.md" (its "scenario.json" is not read alone),
// with what is wrong with that JSON; logged as well.
QString whyNoScenario(const QString& root, const QStringList& failures) {
    QString why = failures.join(QStringLiteral("；"));
    if (why.isEmpty()) {
        why = QStringLiteral("未找到 SCENARIO.md（scenario.json 不单独安装）");
        const QStringList json = QDir(root).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : json) {
            if (name.toLower() != QLatin1String("scenario.json")) continue;
            QFile file(QDir(root).filePath(name));
            const QString problem = file.open(QIODevice::ReadOnly)
                                        ? framework::json::parseError(file.readAll())
                                        : file.errorString();
            if (!problem.isEmpty())
                why += QStringLiteral("；") + name + QStringLiteral(": ") + problem;
        }
    }
    qCWarning(lcVelmoraScenario).noquote()
        << QStringLiteral("ScenarioInstaller: no scenario in ") + root + QStringLiteral(": ") + why;
    return QStringLiteral("：") + why;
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
    const std::shared_ptr<framework::AsyncMutex> mutex = installLockFor(_scenariosDirectory);
    const framework::AsyncMutex::Guard guard = co_await mutex->lock();
    repairStaleFolders();

    PackageFileOperations& files = *_options.files;
    const QString staging = _scenariosDirectory + QStringLiteral("/.scenario-install-") +
                            QString::number(packageStampMicros());
    const QString backup = _scenariosDirectory + QStringLiteral("/.scenario-backup-") +
                           QString::number(packageStampMicros());
    QList<VelmicScenario> installed;
    QStringList staged;
    QStringList movedToBackup;
    QStringList swapped;
    std::optional<QString> failure;
    try {
        // Every id is checked before anything is copied, so a refused package stages nothing.
        QList<std::pair<QString, QString>> plan;  // (root, id)
        for (const QString& root : roots) {
            QStringList failures;
            const QList<VelmicScenario> scenarios = ScenarioLoader::readDirectory(root, &failures);
            if (scenarios.isEmpty()) {
                throw ScenarioInstallerException(
                    QStringLiteral("包内未能解析到有效 Scenario") + whyNoScenario(root, failures),
                    root);
            }
            for (const VelmicScenario& scenario : scenarios) {
                const QString id = scenario.id.trimmed();
                // The scenarios folder's reader skips dot names, and the staging and backup
                // folders are dot names too: a dotted id would install, never load, and be taken
                // for a leftover by the next installation's repair.
                if (!isSafePathComponent(id) || id.startsWith(u'.')) {
                    throw ScenarioInstallerException(
                        QStringLiteral("Scenario id 不能作为安全目录名: ") + scenario.id, root);
                }
                if (std::any_of(plan.begin(), plan.end(),
                                [&](const auto& entry) { return entry.second == id; })) {
                    throw ScenarioInstallerException(QStringLiteral("包内 Scenario id 重复: ") + id,
                                                     root);
                }
                plan.append({root, id});
            }
        }
        for (const auto& [root, id] : plan) {
            const QString copy = staging + u'/' + id;
            PackageDirectoryCopy copying{root, copy};
            const std::optional<QString> copyError = co_await runOnWorker(std::move(copying));
            if (copyError) throw ScenarioInstallerException(*copyError, copy);
            QList<VelmicScenario> kept;
            for (const VelmicScenario& read : ScenarioLoader::readDirectory(copy)) {
                if (read.id == id) kept.append(read);
            }
            if (kept.isEmpty()) {
                throw ScenarioInstallerException(QStringLiteral("安装后未能解析到 Scenario ") + id,
                                                 copy);
            }
            installed.append(kept);
            staged.append(id);
        }
        for (const QString& id : staged) {
            const QString target = _scenariosDirectory + u'/' + id;
            if (QFileInfo(target).isDir()) {
                if (!QDir().mkpath(backup)) {
                    throw ScenarioInstallerException(QStringLiteral("Cannot create ") + backup);
                }
                files.rename(target, backup + u'/' + id);
                movedToBackup.append(id);
            }
            files.rename(staging + u'/' + id, target);
            swapped.append(id);
        }
    } catch (const std::exception& e) {
        failure = failureText(e);
        qCCritical(lcVelmoraScenario).noquote()
            << "ScenarioInstaller: Failed to install scenario package from directory:" << e.what();
        rollBack(staged, movedToBackup, swapped, backup);
    }
    // After a complete swap the new scenarios are in place: a leftover folder is only untidy,
    // and the next installation's repair removes it.
    for (const QString& leftover : {staging, backup}) {
        if (failure && leftover == backup && !QDir(backup).isEmpty()) continue;
        try {
            files.removeRecursively(leftover);
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraScenario).noquote()
                << "ScenarioInstaller: Cannot remove " + leftover + ": " +
                       QString::fromUtf8(e.what()) + " (non-fatal)";
        }
    }
    if (failure) co_return ScenarioInstallationResult::failure(*failure);
    co_return ScenarioInstallationResult::succeeded(installed);
}

void ScenarioInstaller::rollBack(const QStringList& staged, const QStringList& movedToBackup,
                                 const QStringList& swapped, const QString& backup) const {
    PackageFileOperations& files = *_options.files;
    for (const QString& id : staged) {
        const bool moved = movedToBackup.contains(id);
        if (!moved && !swapped.contains(id)) continue;
        const QString target = _scenariosDirectory + u'/' + id;
        try {
            files.removeRecursively(target);
            if (moved) files.rename(backup + u'/' + id, target);
        } catch (const std::exception& e) {
            // The backup stays: it may be the only copy of that scenario.
            qCCritical(lcVelmoraScenario).noquote()
                << "ScenarioInstaller: rollback of" << id << "failed:" << e.what();
        }
    }
}

void ScenarioInstaller::repairStaleFolders() const {
    PackageFileOperations& files = *_options.files;
    const QDir directory(_scenariosDirectory);
    const auto stale = [&](const QString& prefix) {
        return directory.entryList({prefix + u'*'},
                                   QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    // A backup holding an id that could not be put back may be its only copy.
    QStringList keptBackups;
    for (const QString& backup : stale(QStringLiteral(".scenario-backup-"))) {
        const QDir folder(directory.filePath(backup));
        for (const QString& id :
             folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString target = directory.filePath(id);
            if (pathExists(target)) continue;
            try {
                files.rename(folder.filePath(id), target);
                qCWarning(lcVelmoraScenario).noquote()
                    << "ScenarioInstaller: restored " + id + " from an interrupted installation";
            } catch (const std::exception& e) {
                keptBackups.append(backup);
                qCWarning(lcVelmoraScenario).noquote()
                    << "ScenarioInstaller: Cannot restore " + id + ": " +
                           QString::fromUtf8(e.what()) + "; " + backup + " kept (non-fatal)";
            }
        }
    }
    removeStaleFolders(
        files, _scenariosDirectory,
        {QStringLiteral(".scenario-install-"), QStringLiteral(".scenario-backup-")},
        [&](const QString& path) { return !keptBackups.contains(QFileInfo(path).fileName()); },
        QStringLiteral("ScenarioInstaller"));
}

}  // namespace velmora
