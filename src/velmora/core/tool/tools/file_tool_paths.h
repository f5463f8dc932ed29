#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace velmora {

class VFSContext;

// Where a file tool's path lands. With an initialised VFS context the context resolves it;
// otherwise it is confined to `workingDirectory` by the same boundary check, and without a
// working directory every path is refused. Throws VFSException ("Access denied" for a path
// outside). UI thread.
QCoro::Task<QString> resolveToolPath(QString path, std::shared_ptr<VFSContext> vfs,
                                     std::optional<QString> workingDirectory);

// The permission target of a resolved path: relative to the workspace root (VFS) or the working
// directory, "/"-separated; a path outside them (an external folder) is given whole.
QString permissionTarget(const QString& physical, const VFSContext* vfs,
                         const std::optional<QString>& workingDirectory);

}  // namespace velmora
