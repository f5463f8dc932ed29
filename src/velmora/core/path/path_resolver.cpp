#include "velmora/core/path/path_resolver.h"

#include <QLoggingCategory>
#include <algorithm>

#include "velmora/core/path/path_normalizer.h"

Q_LOGGING_CATEGORY(lcPathResolver, "velmora.path")

namespace velmora {

PathResolver& PathResolver::instance() {
    static PathResolver resolver;
    return resolver;
}

void PathResolver::setCurrentAccount(const std::optional<QString>& accountId) {
    qCInfo(lcPathResolver).noquote()
        << "PathResolver: current account set to " + accountId.value_or(QStringLiteral("null"));
}

void PathResolver::setWorkspaceRoot(const QString& path) {
    _workspaceRoot = PathNormalizer::instance().normalize(path);
    qCInfo(lcPathResolver).noquote() << "Workspace root set to: " + *_workspaceRoot;
}

void PathResolver::setCurrentDirectory(const QString& path) {
    const PathNormalizer& normalizer = PathNormalizer::instance();
    if (!normalizer.isAbsolute(path) && _workspaceRoot) {
        _currentDirectory = normalizer.join(*_workspaceRoot, path);
    } else {
        _currentDirectory = normalizer.normalize(path);
    }
    qCDebug(lcPathResolver).noquote() << "Current directory set to: " + *_currentDirectory;
}

void PathResolver::registerExternalDirectory(const ExternalDirectory& directory) {
    auto it = std::find_if(_externalDirectories.begin(), _externalDirectories.end(),
                           [&](const ExternalDirectory& d) { return d.id == directory.id; });
    if (it != _externalDirectories.end()) {
        *it = directory;
    } else {
        _externalDirectories.append(directory);
    }
    qCInfo(lcPathResolver).noquote()
        << "Registered external directory: " + directory.id + " -> " + directory.physicalPath;
}

void PathResolver::registerSchemeResolver(SchemeResolver resolver) {
    _murnResolver = std::move(resolver);
    qCInfo(lcPathResolver).noquote() << "PathResolver: custom scheme registered → murn://";
}

PathResolver::SchemeResolver PathResolver::schemeResolver(const QString& scheme) const {
    return scheme == kMurnScheme ? _murnResolver : SchemeResolver();
}

void PathResolver::resetForTesting() {
    _workspaceRoot.reset();
    _currentDirectory.reset();
    _externalDirectories.clear();
    _murnResolver = {};
}

}  // namespace velmora
