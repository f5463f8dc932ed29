#include "velmora/core/tool/tools/file_tool_paths.h"

#include <QDir>

#include "velmora/core/path/path_confinement.h"
#include "velmora/core/path/path_normalizer.h"
#include "velmora/core/permission/permission_gate.h"
#include "velmora/core/tool/tools/file_tree_walk.h"
#include "velmora/core/vfs/desktop_file_system_adapter.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_exception.h"

namespace velmora {

QCoro::Task<QString> resolveToolPath(QString path, std::shared_ptr<VFSContext> vfs,
                                     std::optional<QString> workingDirectory) {
    if (vfs && vfs->isInitialized()) {
        QCoro::Task<QString> resolving = vfs->resolve(path);
        co_return co_await std::move(resolving);
    }
    if (!workingDirectory || workingDirectory->isEmpty())
        throw VFSAccessDeniedException(QStringLiteral("Access denied"), path);
    co_return VFSContext::confineTo(*workingDirectory, path);
}

QCoro::Task<> reconfirmToolPath(QString path, QString physical, std::shared_ptr<VFSContext> vfs,
                                std::optional<QString> workingDirectory) {
    QCoro::Task<QString> resolving = resolveToolPath(path, std::move(vfs), workingDirectory);
    if (co_await std::move(resolving) != physical)
        throw VFSAccessDeniedException(QStringLiteral("Access denied"), path);
}

QString permissionTarget(const QString& physical, const VFSContext* vfs,
                         const std::optional<QString>& workingDirectory) {
    const QString root =
        vfs && vfs->isInitialized() ? vfs->workspaceRoot() : workingDirectory.value_or(QString());
    const PathNormalizer& normalizer = PathNormalizer::instance();
    const QString path = normalizer.normalize(physical);
    if (!root.isEmpty() && isPathInside(path, normalizer.normalize(root)))
        return QDir::fromNativeSeparators(QDir(normalizer.normalize(root)).relativeFilePath(path));
    return QDir::fromNativeSeparators(path);
}

QString shownFilePath(const QString& physical, const VFSContext* vfs,
                      const std::optional<QString>& workingDirectory) {
    if (vfs && vfs->isInitialized()) return vfs->toVirtualPath(physical).value_or(physical);
    if (!workingDirectory || workingDirectory->isEmpty()) return physical;
    return pathBelow(PathNormalizer::instance().normalize(*workingDirectory), physical);
}

QString toolErrorText(const std::exception& error) {
    if (const auto* vfs = dynamic_cast<const VFSException*>(&error)) {
        return QStringLiteral("VFSException: ") + vfs->message() + QStringLiteral(" (virtual: ") +
               vfs->virtualPath() + u')';
    }
    if (const auto* file = dynamic_cast<const FileSystemException*>(&error)) {
        const QString path = QDir::fromNativeSeparators(file->path());
        return file->message() + QStringLiteral(": ") + path.mid(path.lastIndexOf(u'/') + 1);
    }
    return QString::fromUtf8(error.what());
}

QString lowerExtension(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

ToolExecutionResult virtualPathWithoutVFS(const QString& path) {
    return ToolExecutionResult::error(
        "Virtual path requires VFS context: " + path +
            "\nPlease initialize VFS before using workspace:// paths.",
        QStringLiteral("VFS Not Initialized"));
}

QCoro::Task<std::shared_ptr<FileSystemAdapter>> fileAdapter(std::shared_ptr<VFSContext> vfs) {
    if (!vfs) co_return std::make_shared<DesktopFileSystemAdapter>();
    QCoro::Task<std::shared_ptr<FileSystemAdapter>> adapting = vfs->getAdapter();
    co_return co_await std::move(adapting);
}

QCoro::Task<std::optional<QString>> askFilePermissions(std::shared_ptr<PermissionGate> gate,
                                                       QString category, QStringList targets,
                                                       QString toolName) {
    if (!gate) {
        co_return "Permission required: " + category + " of " + targets.join(QStringLiteral(", ")) +
            " needs the user's confirmation, which this context cannot ask for.";
    }
    QCoro::Task<std::optional<QString>> asking =
        gate->check(PermissionRequest{category, std::move(targets), std::move(toolName)});
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<QString>> askFilePermission(std::shared_ptr<PermissionGate> gate,
                                                      QString category, QString target,
                                                      QString toolName) {
    QCoro::Task<std::optional<QString>> asking = askFilePermissions(
        std::move(gate), std::move(category), QStringList{std::move(target)}, std::move(toolName));
    co_return co_await std::move(asking);
}

QStringList filesAllowedToRead(const PermissionGate* gate, const QStringList& physicals,
                               const VFSContext* vfs,
                               const std::optional<QString>& workingDirectory) {
    QStringList allowed;
    if (!gate) return allowed;
    for (const QString& physical : physicals) {
        const QString target = permissionTarget(physical, vfs, workingDirectory);
        if (gate->decide(QStringLiteral("read"), target).action == PermissionAction::allow)
            allowed.append(physical);
    }
    return allowed;
}

}  // namespace velmora
