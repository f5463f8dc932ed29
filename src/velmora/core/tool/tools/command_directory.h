#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace velmora {

class VFSContext;

// The folder a command of the process or git tools runs in. A given `workdir` is resolved like
// a file tool's path (through the call's VFS context, else confined to `workingDirectory`);
// without one it is `workingDirectory`, else the VFS workspace root. Throws
// VFSAccessDeniedException "Access denied" when the folder would lie outside the root, and when
// there is neither a working directory nor a VFS context. UI thread.
QCoro::Task<QString> commandDirectory(std::optional<QString> workdir,
                                      std::shared_ptr<VFSContext> vfs,
                                      std::optional<QString> workingDirectory);

}  // namespace velmora
