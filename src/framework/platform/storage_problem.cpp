#include "framework/platform/storage_problem.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace framework {

namespace {

// Below this a SQLite file cannot grow by even a few pages with its journal.
constexpr qint64 kNearlyFull = 1024 * 1024;

QString nearestExisting(const QString& folder) {
    QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
    while (!info.exists() && !info.isRoot()) info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

}  // namespace

StorageProblem probeStorage(const QString& folder) {
    const QString existing = nearestExisting(folder);
    const QStorageInfo storage(existing);
    if (storage.isValid() && storage.bytesAvailable() < kNearlyFull) {
        return StorageProblem::DiskFull;
    }
    if (!QFileInfo(existing).isDir()) return StorageProblem::NotWritable;
    QTemporaryFile probe(QDir(existing).filePath(QStringLiteral(".write-probe-XXXXXX")));
    if (!probe.open()) {
        return storage.isReadOnly() || !QFileInfo(existing).isWritable()
                   ? StorageProblem::NotWritable
                   : StorageProblem::Unknown;
    }
    const QByteArray page(4096, '\0');
    if (probe.write(page) != page.size() || !probe.flush()) return StorageProblem::DiskFull;
    return StorageProblem::Unknown;
}

QString storageProblemText(StorageProblem problem, const QString& folder) {
    const QString shown = QDir::toNativeSeparators(folder);
    switch (problem) {
        case StorageProblem::DiskFull:
            return QStringLiteral(
                       "磁盘空间已满：%1 所在的磁盘已无空间写入数据。请删除不需要的文件，"
                       "腾出空间后重试。")
                .arg(shown);
        case StorageProblem::NotWritable:
            return QStringLiteral(
                       "数据文件夹无法写入：%1 不可写（没有权限或位于只读磁盘）。"
                       "请检查该文件夹的权限后重试。")
                .arg(shown);
        case StorageProblem::Unknown:
            break;
    }
    return QStringLiteral("数据文件夹读写出错：%1 无法写入（磁盘读写错误）。请检查磁盘后重试。")
        .arg(shown);
}

QString describeStorageProblem(const QString& folder) {
    return storageProblemText(probeStorage(folder), folder);
}

}  // namespace framework
