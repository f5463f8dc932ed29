#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/tool/tool_execution_result.h"

namespace velmora {

class FileSystemAdapter;
class PermissionGate;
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

// The "VFS Not Initialized" answer to a virtual path in traditional mode.
ToolExecutionResult virtualPathWithoutVFS(const QString& path);

// The context's adapter in VFS mode, else a desktop adapter; either reads and writes on a worker.
QCoro::Task<std::shared_ptr<FileSystemAdapter>> fileAdapter(std::shared_ptr<VFSContext> vfs);

// Nullopt when the gate lets `category` of `target` go ahead, else the refusal. Without a gate
// nothing goes ahead: there is nobody to confirm it. `toolName` tells the user who asks.
QCoro::Task<std::optional<QString>> askFilePermission(std::shared_ptr<PermissionGate> gate,
                                                      QString category, QString target,
                                                      QString toolName);

}  // namespace velmora
