#pragma once

#include "velmora/core/vfs/file_system_adapter.h"

namespace velmora {

// The local disk. Reads and writes run on a worker thread, so a large file does not hold the
// UI thread; a write replaces the file whole (a synced temporary file renamed over it).
class DesktopFileSystemAdapter : public FileSystemAdapter {
public:
    QCoro::Task<QString> readFileAsString(QString path) override;
    QCoro::Task<> writeFileAsString(QString path, QString text) override;
    QCoro::Task<bool> exists(QString path) override;
    QCoro::Task<std::optional<FileSystemEntry>> stat(QString path) override;
};

}  // namespace velmora
