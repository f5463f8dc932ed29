#include "velmora/core/package/package_file_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace velmora {

bool pathExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void PackageFileOperations::rename(const QString& from, const QString& to) {
    if (!QDir().rename(from, to)) {
        throw std::runtime_error(("Cannot rename " + from + " to " + to).toStdString());
    }
}

void PackageFileOperations::removeRecursively(const QString& path) {
    const QFileInfo info(path);
    if (!pathExists(path)) return;
    const bool removed =
        info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed) throw std::runtime_error(("Cannot remove " + path).toStdString());
}

void PackageFileOperations::removeFile(const QString& path) {
    if (pathExists(path) && !QFile::remove(path)) {
        throw std::runtime_error(("Cannot remove " + path).toStdString());
    }
}

std::shared_ptr<PackageFileOperations> PackageFileOperations::real() {
    static const auto operations = std::make_shared<PackageFileOperations>();
    return operations;
}

}  // namespace velmora
