#include "velmora/core/path/resolved_path.h"

#include "velmora/core/utils/json_date_time.h"
#include "velmora/records/local_date_time.h"

namespace velmora {

QString pathTypeName(PathType) { return QStringLiteral("workspace"); }
QString permissionLevelName(PermissionLevel) { return QStringLiteral("none"); }

framework::Json ResolvedPath::toJson() const {
    return {{"virtualPath", virtualPath},
            {"physicalPath", physicalPath},
            {"originalPath", originalPath},
            {"isSandboxed", isSandboxed},
            {"requiredPermission", permissionLevelName(requiredPermission)},
            {"exists", exists},
            {"type", pathTypeName(type)},
            {"metadata", metadata}};
}

QString ResolvedPath::toString() const {
    return QStringLiteral("ResolvedPath(virtual: ") + virtualPath + QStringLiteral(", physical: ") +
           physicalPath + QStringLiteral(", type: PathType.") + pathTypeName(type) + u')';
}

PathExternalDirectory PathExternalDirectory::fromJson(const framework::Json& j) {
    namespace json = framework::json;
    json::expectObject(j, "ExternalDirectory");
    PathExternalDirectory d;
    d.id = json::requireString(j, "id");
    d.name = json::requireString(j, "name");
    d.physicalPath = json::requireString(j, "physicalPath");
    d.registeredAt = readIsoDateTime(j, "registeredAt");
    d.isPersistent = json::boolOr(j, "isPersistent", false);
    return d;
}

framework::Json PathExternalDirectory::toJson() const {
    return {{"id", id},
            {"name", name},
            {"physicalPath", physicalPath},
            {"registeredAt", toIsoLocal(registeredAt)},
            {"isPersistent", isPersistent}};
}

}  // namespace velmora
