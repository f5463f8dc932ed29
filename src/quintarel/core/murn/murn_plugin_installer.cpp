#include "quintarel/core/murn/murn_plugin_installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "framework/core/errors.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_path_component.h"
#include "quintarel/quintarel_logging.h"
#include "velmora/core/package/package_installer_exception.h"
#include "velmora/core/package/package_temp_folder.h"
#include "velmora/core/plugin/plugin_installer.h"

namespace quintarel {

namespace {

const QString kFailedPrefix = QStringLiteral("Installation failed: ");
const QString kExceptionPrefix = QStringLiteral("MurnPluginInstallerException: ");

void requireSafePluginId(const QString& pluginId) {
    if (!isSafePathComponent(pluginId))
        throw MurnPluginInstallerException(QStringLiteral("Invalid plugin id: ") + pluginId);
}

// The pipeline's failure in the installer's own words where it has them: "<message> (at
// <path>)" after the exception name becomes the installer's message.
QString installerError(const QString& pipelineError) {
    const QString head = kFailedPrefix + kExceptionPrefix;
    if (!pipelineError.startsWith(head)) return pipelineError;
    static const QRegularExpression located(QStringLiteral("^(.*) \\(at (.*)\\)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression mismatch(
        QStringLiteral("^Package digest mismatch: expected (.*), got (.*)$"));
    const QRegularExpressionMatch at = located.match(pipelineError.mid(head.size()));
    if (!at.hasMatch()) return pipelineError;
    const QString message = at.captured(1);
    const QString path = at.captured(2);
    QString mapped;
    if (message == u"Zip file not found") {
        mapped = QStringLiteral("Zip file not found: ") + path;
    } else if (message ==
               MurnPluginInstaller::kind().entryFile + QStringLiteral(" not found in directory")) {
        mapped = MurnPluginInstaller::kind().entryFile + QStringLiteral(" not found in zip");
    } else if (const QRegularExpressionMatch m = mismatch.match(message); m.hasMatch()) {
        mapped = QStringLiteral("SHA256 mismatch: expected=") + m.captured(1) +
                 QStringLiteral(" actual=") + m.captured(2);
    } else {
        return pipelineError;
    }
    return head + mapped;
}

// True when `packageDir` is the extraction folder itself or the one folder it holds: an entry
// file deeper than that does not make a plug-in, though the pipeline would look one level down.
bool isUnwrappedRoot(const QString& packageDir) {
    const QString temp = QDir::cleanPath(velmora::PackageTempFolder::path());
    QString extraction = QDir::cleanPath(packageDir);
    while (!extraction.isEmpty() && QFileInfo(extraction).path() != temp) {
        const QString parent = QFileInfo(extraction).path();
        if (parent == extraction) return false;
        extraction = parent;
    }
    const QString relative = QDir(extraction).relativeFilePath(packageDir);
    if (relative == u".") return true;
    const QStringList top =
        QDir(extraction)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return !relative.contains(u'/') && top.size() == 1;
}

}  // namespace

MurnPluginInstaller::MurnPluginInstaller(QString pluginsRoot,
                                         velmora::PackageInstallPipeline::Options options)
    : _pluginsRoot(std::move(pluginsRoot)), _options(std::move(options)) {}

const velmora::PackageInstallerKind& MurnPluginInstaller::kind() {
    static const velmora::PackageInstallerKind murnPlugin{
        .className = QStringLiteral("MurnPluginInstaller"),
        .exceptionName = QStringLiteral("MurnPluginInstallerException"),
        .noun = QStringLiteral("murn_plugin"),
        .title = QStringLiteral("Murn plugin"),
        .entryFile = QStringLiteral("plugin.json")};
    return murnPlugin;
}

void MurnPluginInstaller::repairInterrupted(const QString& accountDir) {
    const MurnDirectoryService directories(accountDir);
    const QStringList murns = QDir(directories.murnsRoot())
                                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const auto files = velmora::PackageFileOperations::real();
    for (const QString& dirName : murns) {
        if (!isSafePathComponent(dirName)) continue;
        const QString plugins = directories.murnPluginsRoot(dirName);
        if (QFileInfo(plugins).isDir())
            velmora::PackageInstallPipeline::repairInterrupted(kind(), plugins, *files);
    }
}

QCoro::Task<MurnPluginInstallResult> MurnPluginInstaller::installFromUrl(
    QString url, std::optional<QString> expectedSha256, QString pluginId) {
    MurnPluginInstallResult result;
    try {
        requireSafePluginId(pluginId);
        if (!QDir().mkpath(_pluginsRoot))
            throw framework::IoError(QStringLiteral("Cannot create ") + _pluginsRoot);
    } catch (const std::exception& e) {
        qCWarning(lcQuintarel).noquote()
            << "MurnPluginInstaller: installFromUrl failed: " + QString::fromUtf8(e.what());
        result.error = kFailedPrefix + QString::fromUtf8(e.what());
        co_return result;
    }
    velmora::PackageInstallPipeline pipeline(kind(), _pluginsRoot, _options);
    velmora::PackageInstallerHooks hooks{
        .validate =
            [pluginId](const QString& packageDir, const QString&) {
                if (!isUnwrappedRoot(packageDir))
                    throw velmora::PackageInstallerException(
                        kind().exceptionName,
                        kind().entryFile + QStringLiteral(" not found in directory"), packageDir);
                // A manifest the plug-in loader refuses would end installed with no agent loaded.
                velmora::PluginPackageReader::requireManifest(packageDir, kind().exceptionName,
                                                              packageDir);
                return pluginId;
            },
        .loadStaged = [](const QString&) {}};
    velmora::PackageInstallChecks checks{
        .expectedSha256 = expectedSha256.value_or(QString()), .verifyStaged = {}, .progress = {}};
    QCoro::Task<velmora::PackageInstallOutcome> install =
        pipeline.installFromUrl(url, std::move(hooks), std::move(checks));
    const velmora::PackageInstallOutcome outcome = co_await std::move(install);
    if (outcome.success) {
        result.success = true;
        result.installedPath = outcome.installPath;
        qCInfo(lcQuintarel).noquote() << "MurnPluginInstaller: installed " + pluginId + " → " +
                                             outcome.installPath.value_or(QString());
        co_return result;
    }
    result.error = installerError(outcome.error.value_or(kFailedPrefix));
    qCWarning(lcQuintarel).noquote()
        << "MurnPluginInstaller: installFromUrl failed: " + *result.error;
    co_return result;
}

bool MurnPluginInstaller::uninstallPlugin(const QString& pluginId) {
    try {
        requireSafePluginId(pluginId);
        const QString target = _pluginsRoot + u'/' + pluginId;
        const QFileInfo info(target);
        if (!info.exists() && !info.isSymLink()) {
            qCWarning(lcQuintarel).noquote()
                << "MurnPluginInstaller: plugin directory not found: " + target;
            return false;
        }
        if (info.isSymLink()) {
            if (!QFile::remove(target))
                throw framework::IoError(QStringLiteral("Cannot remove link ") + target);
        } else {
            // The canonical folder must lie inside the canonical root.
            const QString root = QFileInfo(_pluginsRoot).canonicalFilePath();
            if (root.isEmpty() || !info.canonicalFilePath().startsWith(root + u'/'))
                throw MurnPluginInstallerException(QStringLiteral("Plugin outside its root: ") +
                                                   target);
            if (!QDir(target).removeRecursively())
                throw framework::IoError(QStringLiteral("Cannot remove ") + target);
        }
        qCInfo(lcQuintarel).noquote() << "MurnPluginInstaller: uninstalled " + pluginId;
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcQuintarel).noquote()
            << "MurnPluginInstaller: uninstallPlugin failed: " + QString::fromUtf8(e.what());
        return false;
    }
}

}  // namespace quintarel
