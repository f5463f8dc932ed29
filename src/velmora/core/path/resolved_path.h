#pragma once

#include <QDateTime>
#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

enum class PathType { workspace };
enum class PermissionLevel { none };

QString pathTypeName(PathType type);
QString permissionLevelName(PermissionLevel level);

// What a custom scheme resolver (the personal agents' "murn://") answers for one path.
struct ResolvedPath {
    QString virtualPath;
    QString physicalPath;
    QString originalPath;
    bool isSandboxed = false;
    PermissionLevel requiredPermission = PermissionLevel::none;
    bool exists = false;
    PathType type = PathType::workspace;
    framework::Json metadata = framework::Json::object();

    framework::Json toJson() const;
    // "ResolvedPath(virtual: …, physical: …, type: PathType.workspace)".
    QString toString() const;
    bool operator==(const ResolvedPath&) const = default;
};

// The path registry's record of a workspace folder that lives outside the account tree.
struct PathExternalDirectory {
    QString id;
    QString name;
    QString physicalPath;
    QDateTime registeredAt;
    bool isPersistent = false;

    // Throws JsonTypeError naming a missing or mistyped key, or "registeredAt" that is no date.
    static PathExternalDirectory fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const PathExternalDirectory&) const = default;
};

}  // namespace velmora
