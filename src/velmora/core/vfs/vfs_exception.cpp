#include "velmora/core/vfs/vfs_exception.h"

namespace velmora {

namespace {

std::string vfsText(const QString& message, const QString& virtualPath,
                    const std::optional<QString>& physicalPath) {
    QString text = QStringLiteral("VFSException: ") + message + QStringLiteral(" (virtual: ") +
                   virtualPath + u')';
    if (physicalPath) text += QStringLiteral(" (physical: ") + *physicalPath + u')';
    return text.toStdString();
}

}  // namespace

VFSException::VFSException(QString message, QString virtualPath,
                           std::optional<QString> physicalPath)
    : std::runtime_error(vfsText(message, virtualPath, physicalPath)),
      _message(std::move(message)),
      _virtualPath(std::move(virtualPath)),
      _physicalPath(std::move(physicalPath)) {}

FileSystemException::FileSystemException(const QString& message, const QString& path)
    : std::runtime_error((message + QStringLiteral(": ") + path).toStdString()),
      _message(message),
      _path(path) {}

}  // namespace velmora
