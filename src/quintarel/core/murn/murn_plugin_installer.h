#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

#include "velmora/core/package/package_install_pipeline.h"

namespace quintarel {

// A refusal of the Murn plug-in installer; what() is "MurnPluginInstallerException: <message>".
class MurnPluginInstallerException : public std::runtime_error {
public:
    explicit MurnPluginInstallerException(const QString& message)
        : std::runtime_error(
              (QStringLiteral("MurnPluginInstallerException: ") + message).toStdString()) {}
};

// The outcome of one installation; never thrown.
struct MurnPluginInstallResult {
    bool success = false;
    std::optional<QString> installedPath;  // plugins/<pluginId>, on success
    std::optional<QString> error;          // "Installation failed: <error text>"
};

// Puts a hub plug-in's zip archive into one Murn's plug-ins root as plugins/<pluginId>, through
// the package pipeline: the download is capped, its digest is required and compared in any
// letter case, every archive entry is checked before anything is written, and the previous copy
// stays until the new one is in place. The plug-in id must be one safe path component. UI
// thread.
class MurnPluginInstaller {
public:
    explicit MurnPluginInstaller(QString pluginsRoot,
                                 velmora::PackageInstallPipeline::Options options = {});

    // Never throws.
    QCoro::Task<MurnPluginInstallResult> installFromUrl(QString url,
                                                        std::optional<QString> expectedSha256,
                                                        QString pluginId);
    // True when plugins/<pluginId> existed inside the root and was removed (a link there: only
    // the link). Never throws.
    bool uninstallPlugin(const QString& pluginId);

    static const velmora::PackageInstallerKind& kind();

    // What killed installations left in the plug-ins root of every Murn of the account whose
    // folder is `accountDir` (PackageInstallPipeline::repairInterrupted). Never throws. Any
    // thread, while no installation runs.
    static void repairInterrupted(const QString& accountDir);

private:
    QString _pluginsRoot;
    velmora::PackageInstallPipeline::Options _options;
};

}  // namespace quintarel
