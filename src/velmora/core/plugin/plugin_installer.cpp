#include "velmora/core/plugin/plugin_installer.h"

#include <QFile>
#include <exception>

#include "framework/core/json/json.h"
#include "velmora/core/package/package_installer_exception.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"

namespace velmora {

namespace {

const QString kPluginException = QStringLiteral("PluginInstallerException");

}  // namespace

PackageInstallerKind PluginPackageReader::kind() {
    return {QStringLiteral("PluginInstaller"), kPluginException, QStringLiteral("plugin"),
            QStringLiteral("Plugin"), QStringLiteral("plugin.json")};
}

QString PluginPackageReader::defaultDirectory() {
    return UnifiedPathService::instance().getPluginDirectory();
}

void PluginPackageReader::requireManifest(const QString& directory, const QString& exceptionName,
                                          const QString& path) {
    // A manifest that is no JSON (too deep, malformed) says so, not that its keys are missing.
    QFile manifest(directory + QStringLiteral("/plugin.json"));
    if (manifest.open(QIODevice::ReadOnly)) {
        const QString problem = framework::json::parseError(manifest.readAll());
        if (!problem.isEmpty()) {
            throw PackageInstallerException(
                exceptionName, QStringLiteral("Invalid plugin format: plugin.json: ") + problem,
                path);
        }
    }
    if (!PluginLoader::validate(directory)) {
        throw PackageInstallerException(
            exceptionName,
            QStringLiteral("Invalid plugin format: plugin.json needs name or pluginId, "
                           "version and description"),
            path);
    }
}

QString PluginPackageReader::validate(const QString& directory, const QString& entryFile) {
    requireManifest(directory, kPluginException, entryFile);
    try {
        return PluginLoader::load(directory).id;
    } catch (const std::exception& e) {
        throw PackageInstallerException(
            kPluginException,
            QStringLiteral("Invalid plugin format: ") + QString::fromUtf8(e.what()), entryFile);
    }
}

VelmicPlugin PluginPackageReader::load(const QString& staging) {
    try {
        return PluginLoader::load(staging);
    } catch (const std::exception& e) {
        throw PackageInstallerException(
            kPluginException,
            QStringLiteral("Failed to load staged plugin: ") + QString::fromUtf8(e.what()),
            staging);
    }
}

}  // namespace velmora
