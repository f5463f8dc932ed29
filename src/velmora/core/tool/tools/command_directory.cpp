#include "velmora/core/tool/tools/command_directory.h"

#include "velmora/core/tool/tools/file_tool_paths.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_exception.h"

namespace velmora {

QCoro::Task<QString> commandDirectory(std::optional<QString> workdir,
                                      std::shared_ptr<VFSContext> vfs,
                                      std::optional<QString> workingDirectory) {
    if (vfs && !vfs->isInitialized()) vfs.reset();
    if (!workingDirectory && vfs) workingDirectory = vfs->workspaceRoot();
    QString directory;
    if (workdir) {
        QCoro::Task<QString> resolving = resolveToolPath(*workdir, vfs, workingDirectory);
        directory = co_await std::move(resolving);
    } else if (workingDirectory && !workingDirectory->isEmpty()) {
        directory = *workingDirectory;
    } else {
        throw VFSAccessDeniedException(QStringLiteral("Access denied"), QString());
    }
    co_return directory;
}

}  // namespace velmora
