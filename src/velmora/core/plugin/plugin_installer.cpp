#include "velmora/core/plugin/plugin_installer.h"

#include <QDir>

#include "velmora/core/package/package_installer_exception.h"
#include "velmora/core/package/package_logging.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"

namespace velmora {

namespace {

const QString kException = QStringLiteral("PluginInstallerException");

QString defaultDirectory() {
    const QString directory = UnifiedPathService::instance().getPluginDirectory();
    if (!QDir(directory).exists() && QDir().mkpath(directory)) {
        qCInfo(lcVelmoraPackage).noquote()
            << "PluginInstaller: Created installation directory: " + directory;
    }
    return directory;
}

}  // namespace

PluginInstallationResult PluginInstallationResult::succeeded(QString installPath,
                                                             VelmicPlugin plugin) {
    PluginInstallationResult result;
    result.success = true;
    result.plugin = std::move(plugin);
    result.installPath = std::move(installPath);
    return result;
}

PluginInstallationResult PluginInstallationResult::failure(QString error,
                                                           std::optional<QString> installPath) {
    PluginInstallationResult result;
    result.error = std::move(error);
    result.installPath = std::move(installPath);
    return result;
}

QString PluginInstallationResult::toString() const {
    if (success) {
        return QStringLiteral("PluginInstallationResult(success: true, plugin: ") +
               (plugin ? plugin->name : QString()) + u')';
    }
    return QStringLiteral("PluginInstallationResult(success: false, error: ") +
           error.value_or(QString()) + u')';
}

PluginInstaller::PluginInstaller(std::optional<QString> installationDirectory,
                                 PackageInstallPipeline::Options options)
    : _pipeline(PackageInstallerKind{QStringLiteral("PluginInstaller"), kException,
                                     QStringLiteral("plugin"), QStringLiteral("Plugin"),
                                     QStringLiteral("plugin.json")},
                installationDirectory ? *installationDirectory : defaultDirectory(),
                std::move(options)) {}

PackageInstallerHooks PluginInstaller::hooks(
    std::shared_ptr<std::optional<VelmicPlugin>> staged) const {
    PackageInstallerHooks hooks;
    hooks.validate = [](const QString& directory, const QString& entryFile) -> QString {
        if (!PluginLoader::validate(directory)) {
            throw PackageInstallerException(
                kException,
                QStringLiteral("Invalid plugin format: plugin.json needs name or pluginId, "
                               "version and description"),
                entryFile);
        }
        try {
            return PluginLoader::load(directory).id;
        } catch (const std::exception& e) {
            throw PackageInstallerException(
                kException, QStringLiteral("Invalid plugin format: ") + QString::fromUtf8(e.what()),
                entryFile);
        }
    };
    hooks.loadStaged = [staged](const QString& staging) {
        try {
            *staged = PluginLoader::load(staging);
        } catch (const std::exception& e) {
            throw PackageInstallerException(
                kException,
                QStringLiteral("Failed to load staged plugin: ") + QString::fromUtf8(e.what()),
                staging);
        }
    };
    return hooks;
}

PluginInstallationResult PluginInstaller::resultOf(const PackageInstallOutcome& outcome,
                                                   const std::optional<VelmicPlugin>& staged) {
    if (outcome.success && staged) {
        return PluginInstallationResult::succeeded(outcome.installPath.value_or(QString()),
                                                   *staged);
    }
    PluginInstallationResult result = PluginInstallationResult::failure(
        outcome.error.value_or(QStringLiteral("Installation failed")), outcome.installPath);
    result.verificationFailure = outcome.verificationFailure;
    return result;
}

QCoro::Task<PluginInstallationResult> PluginInstaller::installFromUrl(QString url,
                                                                      PackageInstallChecks checks) {
    auto staged = std::make_shared<std::optional<VelmicPlugin>>();
    auto install = _pipeline.installFromUrl(url, hooks(staged), std::move(checks));
    const PackageInstallOutcome outcome = co_await install;
    co_return resultOf(outcome, *staged);
}

QCoro::Task<PluginInstallationResult> PluginInstaller::installFromZip(QString zipPath,
                                                                      PackageInstallChecks checks) {
    auto staged = std::make_shared<std::optional<VelmicPlugin>>();
    auto install = _pipeline.installFromZip(zipPath, hooks(staged), std::move(checks));
    const PackageInstallOutcome outcome = co_await install;
    co_return resultOf(outcome, *staged);
}

}  // namespace velmora
