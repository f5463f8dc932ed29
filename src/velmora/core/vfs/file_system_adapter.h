#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

namespace velmora {

// What `stat` reports of a file or folder.
struct FileSystemEntry {
    QString name;  // the last path component
    qint64 size = 0;
    bool operator==(const FileSystemEntry&) const = default;
};

// File access inside the virtual file system; arguments are physical paths that the context
// has already resolved and confined.
class FileSystemAdapter {
public:
    virtual ~FileSystemAdapter() = default;
    // The file decoded as UTF-8. FileSystemException "File not found" when no file is there,
    // "Invalid UTF-8" when the bytes do not decode.
    virtual QCoro::Task<QString> readFileAsString(QString path) = 0;
    // Creates the missing parent folders, then replaces the file's content with the UTF-8 text.
    virtual QCoro::Task<> writeFileAsString(QString path, QString text) = 0;
    // A file, folder or link (a dangling one too) is there.
    virtual QCoro::Task<bool> exists(QString path) = 0;
    virtual QCoro::Task<std::optional<FileSystemEntry>> stat(QString path) = 0;
};

}  // namespace velmora
