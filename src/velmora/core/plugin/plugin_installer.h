#pragma once

#include <QString>

#include "velmora/core/package/package_installer.h"
#include "velmora/core/plugin/velmic_plugin.h"

namespace velmora {

// Reads plug-in packages (a folder with "plugin.json"), installed into the default plug-in
// directory when no other is given; the package must pass PluginLoader::validate ("Invalid
// plugin format: plugin.json needs name or pluginId, version and description") and load, and is
// installed under its id.
struct PluginPackageReader {
    using Package = VelmicPlugin;

    static PackageInstallerKind kind();
    static QString resultName() { return QStringLiteral("PluginInstallationResult"); }
    static QString defaultDirectory();
    static QString validate(const QString& directory, const QString& entryFile);
    // Throws PackageInstallerException(`exceptionName`, the format text above, `path`) unless
    // PluginLoader::validate accepts the folder; for a "plugin.json" that is no JSON text, the
    // text says why ("Invalid plugin format: plugin.json: nested deeper than 64 levels").
    static void requireManifest(const QString& directory, const QString& exceptionName,
                                const QString& path);
    static VelmicPlugin load(const QString& staging);
};

using PluginInstallationResult = PackageInstallationResult<PluginPackageReader>;
using PluginInstaller = PackageInstaller<PluginPackageReader>;

}  // namespace velmora
