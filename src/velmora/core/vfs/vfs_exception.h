#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace velmora {

// A failure of the virtual file system, carrying the virtual path it concerns and, where one
// was computed, the physical path. what(): "VFSException: <message> (virtual: <path>)" and
// " (physical: <path>)" when a physical path is set.
class VFSException : public std::runtime_error {
public:
    VFSException(QString message, QString virtualPath,
                 std::optional<QString> physicalPath = std::nullopt);

    const QString& message() const { return _message; }
    const QString& virtualPath() const { return _virtualPath; }
    const std::optional<QString>& physicalPath() const { return _physicalPath; }

private:
    QString _message;
    QString _virtualPath;
    std::optional<QString> _physicalPath;
};

// A path that names no known place (an unregistered skill, external id or scheme).
class VFSInvalidPathException : public VFSException {
public:
    using VFSException::VFSException;
};

// A path outside every allowed boundary: "Access denied".
class VFSAccessDeniedException : public VFSException {
public:
    using VFSException::VFSException;
};

// A file operation of the adapter failed; what(): "<message>: <path>".
class FileSystemException : public std::runtime_error {
public:
    FileSystemException(const QString& message, const QString& path);
    const QString& message() const { return _message; }
    const QString& path() const { return _path; }

private:
    QString _message;
    QString _path;
};

}  // namespace velmora
