#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "velmora/core/path/resolved_path.h"

namespace velmora {

// The process-wide record of where the user works: the current workspace root and current
// directory (both normalised), the external folders that workspaces contribute and the resolver
// of the personal agents' "murn://" scheme. Workspaces, tools and the workspace store keep it in
// step; nothing in this layer resolves through it. UI thread only.
class PathResolver {
public:
    using ExternalDirectory = PathExternalDirectory;
    // Takes the whole path text; fails when the path names nothing.
    using SchemeResolver = std::function<QCoro::Task<ResolvedPath>(QString path)>;
    static inline const QString kMurnScheme = QStringLiteral("murn://");

    static PathResolver& instance();

    void setCurrentAccount(const std::optional<QString>& accountId);
    void setWorkspaceRoot(const QString& path);
    // An absolute path is taken normalised; a relative one is joined to the workspace root
    // (normalised alone without a root).
    void setCurrentDirectory(const QString& path);
    // Replaces an earlier entry of the same id, which keeps its place.
    void registerExternalDirectory(const ExternalDirectory& directory);
    // Replaces an earlier "murn://" resolver.
    void registerSchemeResolver(SchemeResolver resolver);

    const std::optional<QString>& workspaceRoot() const { return _workspaceRoot; }
    const std::optional<QString>& currentDirectory() const { return _currentDirectory; }
    QList<ExternalDirectory> externalDirectories() const { return _externalDirectories; }
    // The resolver registered for `scheme`, or an empty function.
    SchemeResolver schemeResolver(const QString& scheme) const;

    // Forgets everything (tests).
    void resetForTesting();

private:
    PathResolver() = default;

    std::optional<QString> _workspaceRoot;
    std::optional<QString> _currentDirectory;
    QList<ExternalDirectory> _externalDirectories;
    SchemeResolver _murnResolver;
};

}  // namespace velmora
