#include "quintarel/widgets/file/models/murn_file_entry.h"

#include <QFile>
#include <QStringList>
#include <filesystem>
#include <system_error>

namespace quintarel {

QString MurnFileEntry::nameOf(const QString& path) {
    QString normalised = path;
    normalised.replace(u'\\', u'/');
    const QStringList parts = normalised.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? path : parts.last();
}

MurnFileEntry MurnFileEntry::make(const QString& path, bool isDir, qint64 size) {
    return {nameOf(path), path, isDir, size < 0 ? 0 : size};
}

MurnFileEntry MurnFileEntry::fromEntity(const QString& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path native(QFile::encodeName(path).toStdString());
    const fs::file_status status = fs::symlink_status(native, ec);
    const bool isDir = !ec && fs::is_directory(status);
    qint64 size = 0;
    if (!ec && fs::is_regular_file(status)) {
        const std::uintmax_t bytes = fs::file_size(native, ec);
        if (!ec) size = static_cast<qint64>(bytes);
    }
    return make(path, isDir, size);
}

QString MurnFileEntry::extension() const {
    if (isDir) return {};
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot == name.size() - 1) return {};
    return name.mid(dot + 1).toLower();
}

QString MurnFileEntry::sizeDisplay() const {
    if (isDir || size == 0) return {};
    constexpr qint64 kb = 1024;
    constexpr qint64 mb = 1024 * 1024;
    constexpr qint64 gb = 1024 * 1024 * 1024;
    if (size < kb) return QString::number(size) + QStringLiteral(" B");
    if (size < mb) return QString::number(double(size) / kb, 'f', 1) + QStringLiteral(" KB");
    if (size >= gb) return QString::number(double(size) / gb, 'f', 1) + QStringLiteral(" GB");
    return QString::number(double(size) / mb, 'f', 1) + QStringLiteral(" MB");
}

QString MurnFileEntry::toString() const {
    return QStringLiteral("MurnFileEntry(name: ") + name + QStringLiteral(", isDir: ") +
           (isDir ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", size: ") +
           QString::number(size) + u')';
}

}  // namespace quintarel
