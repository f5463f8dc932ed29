#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <exception>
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

// Resolves `path` again after an await that let the file system change (the user's answer to a
// permission prompt) and throws "Access denied" unless it still lands on `physical`: a file
// swapped for a link meanwhile is not followed. UI thread.
QCoro::Task<> reconfirmToolPath(QString path, QString physical, std::shared_ptr<VFSContext> vfs,
                                std::optional<QString> workingDirectory);

// The permission target of a resolved path: relative to the workspace root (VFS) or the working
// directory, "/"-separated; a path outside them (an external folder) is given whole.
QString permissionTarget(const QString& physical, const VFSContext* vfs,
                         const std::optional<QString>& workingDirectory);

// How a file tool names a resolved file to the model: its virtual path in VFS mode (the physical
// path when it has none), else its path below the working directory (the whole path when it
// lies elsewhere).
QString shownFilePath(const QString& physical, const VFSContext* vfs,
                      const std::optional<QString>& workingDirectory);

// The text a file tool tells the model for a failure: what() of most exceptions, but never a
// physical path: a VFSException names its virtual path only, a FileSystemException its file name.
QString toolErrorText(const std::exception& error);

// ".txt" for "a/b.TXT": the last extension of the file name in lower case; empty without one.
QString lowerExtension(const QString& path);

// The "VFS Not Initialized" answer to a virtual path in traditional mode.
ToolExecutionResult virtualPathWithoutVFS(const QString& path);

// The context's adapter in VFS mode, else a desktop adapter; either reads and writes on a worker.
QCoro::Task<std::shared_ptr<FileSystemAdapter>> fileAdapter(std::shared_ptr<VFSContext> vfs);

// Nullopt when the gate lets `category` of every target go ahead, else the refusal: a denied
// target refuses the whole request, the targets to confirm are asked for once, together.
// Without a gate nothing goes ahead: there is nobody to confirm it. `toolName` tells the user
// who asks.
QCoro::Task<std::optional<QString>> askFilePermissions(std::shared_ptr<PermissionGate> gate,
                                                       QString category, QStringList targets,
                                                       QString toolName);
// askFilePermissions for one target.
QCoro::Task<std::optional<QString>> askFilePermission(std::shared_ptr<PermissionGate> gate,
                                                      QString category, QString target,
                                                      QString toolName);

// The resolved files that the gate lets be read without asking anybody, in their order; the
// others are left out (without a gate, all of them). Used by the tools that read many files.
QStringList filesAllowedToRead(const PermissionGate* gate, const QStringList& physicals,
                               const VFSContext* vfs,
                               const std::optional<QString>& workingDirectory);

}  // namespace velmora
