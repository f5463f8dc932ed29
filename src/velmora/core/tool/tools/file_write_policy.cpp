#include "velmora/core/tool/tools/file_write_policy.h"

#include "velmora/core/tool/tools/file_tool_paths.h"
#include "velmora/core/vfs/vfs_policy.h"

namespace velmora {

std::optional<QString> writeBlockReason(const QString& path, const QByteArray& utf8) {
    const VFSPolicy policy = VFSPolicy::workspace();
    if (utf8.size() > policy.sizeLimit) {
        return "Cannot write " + path + ": " + QString::number(utf8.size()) +
               " bytes exceed the workspace limit of " + QString::number(policy.sizeLimit) +
               " bytes.";
    }
    const QString extension = lowerExtension(path);
    if (!extension.isEmpty() && policy.extensions.contains(extension)) {
        return "Cannot write " + path + ": files with the extension " + extension +
               " are not allowed in the workspace.";
    }
    return std::nullopt;
}

}  // namespace velmora
