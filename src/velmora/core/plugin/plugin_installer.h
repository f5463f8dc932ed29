#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "velmora/core/package/package_install_pipeline.h"
#include "velmora/core/plugin/velmic_plugin.h"

namespace velmora {

struct PluginInstallationResult {
    bool success = false;
    std::optional<VelmicPlugin> plugin;  // the staged copy's plug-in, on success
    std::optional<QString> error;        // "Installation failed: <error text>"
    std::optional<QString> installPath;  // the target; after a failed zip install the extraction
    std::optional<QString> verificationFailure;  // the staged check's failure name

    static PluginInstallationResult succeeded(QString installPath, VelmicPlugin plugin);
    static PluginInstallationResult failure(QString error,
                                            std::optional<QString> installPath = std::nullopt);
    // "PluginInstallationResult(success: true, plugin: <name>)" or
    // "PluginInstallationResult(success: false, error: <error>)".
    QString toString() const;
};

// Installs plug-in packages (a folder with "plugin.json") into the installation directory (the
// default plug-in directory when none is given) through the package pipeline; the package must
// pass PluginLoader::validate ("Invalid plugin format: plugin.json needs name or pluginId,
// version and description") and load, and is installed under its id. Never throws: failures
// are results. UI thread.
class PluginInstaller {
public:
    explicit PluginInstaller(std::optional<QString> installationDirectory = std::nullopt,
                             PackageInstallPipeline::Options options = {});

    QCoro::Task<PluginInstallationResult> installFromUrl(QString url, PackageInstallChecks checks);
    QCoro::Task<PluginInstallationResult> installFromZip(QString zipPath,
                                                         PackageInstallChecks checks = {});

    const QString& installationDirectory() const { return _pipeline.installationDirectory(); }

private:
    static PluginInstallationResult resultOf(const PackageInstallOutcome& outcome,
                                             const std::optional<VelmicPlugin>& staged);
    PackageInstallerHooks hooks(std::shared_ptr<std::optional<VelmicPlugin>> staged) const;

    PackageInstallPipeline _pipeline;
};

}  // namespace velmora
