#include "client/data/bluetooth/safe_path_component.h"

#include <QDir>
#include <QFileInfo>

namespace client {

namespace {

constexpr int kMaxComponentLength = 80;

bool isReserved(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c);
}

}  // namespace

std::optional<QString> safePathComponent(const QString& text) {
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), kMaxComponentLength));
    for (QChar c : text) {
        if (out.size() == kMaxComponentLength) break;
        out.append(isReserved(c) ? QChar(u'_') : c);
    }
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String("..")) {
        return std::nullopt;
    }
    return out;
}

bool parentLiesUnder(const QString& path, const QString& base) {
    const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const QString root = QFileInfo(base).canonicalFilePath();
    if (parent.isEmpty() || root.isEmpty()) return false;
    return parent == root || parent.startsWith(root + u'/');
}

bool makeUserOnlyFolder(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(absolute).isDir()) return true;
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute && !makeUserOnlyFolder(parent)) return false;
    if (!QDir().mkdir(absolute)) return QFileInfo(absolute).isDir();
    return QFile::setPermissions(absolute, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace client
