#include "velmora/core/vfs/desktop_file_system_adapter.h"

#include <QFileInfo>

#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/vfs/utf8_file_reader.h"
#include "velmora/core/vfs/vfs_exception.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

QCoro::Task<QString> DesktopFileSystemAdapter::readFileAsString(QString path) {
    auto work = [path] { return readUtf8File(path); };
    Utf8FileRead outcome = co_await runOnWorker(std::move(work));
    if (!outcome.failure.isEmpty()) throw FileSystemException(outcome.failure, path);
    co_return std::move(outcome.text);
}

QCoro::Task<> DesktopFileSystemAdapter::writeFileAsString(QString path, QString text) {
    auto work = [path, text]() -> QString {
        try {
            framework::writeFileAtomically(path, text.toUtf8());
            return {};
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    };
    const QString failure = co_await runOnWorker(std::move(work));
    if (!failure.isEmpty()) throw FileSystemException(failure, path);
}

QCoro::Task<bool> DesktopFileSystemAdapter::exists(QString path) {
    const QFileInfo info(path);
    co_return info.exists() || info.isSymLink();
}

QCoro::Task<std::optional<FileSystemEntry>> DesktopFileSystemAdapter::stat(QString path) {
    const QFileInfo info(path);
    if (!info.exists()) co_return std::nullopt;
    co_return FileSystemEntry{info.fileName(), info.size()};
}

}  // namespace velmora
