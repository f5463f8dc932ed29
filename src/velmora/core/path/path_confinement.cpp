#include "velmora/core/path/path_confinement.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <system_error>

namespace velmora {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinkHops = 40;

fs::path toFsPath(const QString& path) {
#ifdef Q_OS_WIN
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromFsPath(const fs::path& path) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
#endif
}

QStringList components(const QString& path) {
    QString unified = path;
    unified.replace(u'\\', u'/');
    return unified.split(u'/', Qt::SkipEmptyParts);
}

void prependComponents(std::deque<fs::path>& pending, const fs::path& relative) {
    std::deque<fs::path> parts(relative.begin(), relative.end());
    pending.insert(pending.begin(), parts.begin(), parts.end());
}

}  // namespace

bool containsControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

Qt::CaseSensitivity fileSystemCaseSensitivity() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool isPathInside(const QString& path, const QString& root, Qt::CaseSensitivity cs) {
    const QStringList inner = components(path);
    const QStringList outer = components(root);
    if (inner.size() < outer.size()) return false;
    // "/x" and "x" differ: both must be absolute or both relative.
    const auto isRooted = [](const QString& p) {
        return p.startsWith(u'/') || p.startsWith(u'\\');
    };
    if (isRooted(path) != isRooted(root)) return false;
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (inner.at(i).compare(outer.at(i), cs) != 0) return false;
    }
    return true;
}

std::optional<QString> resolveLinks(const QString& path) {
    fs::path input = toFsPath(path);
    std::error_code ec;
    if (!input.is_absolute()) {
        input = fs::current_path(ec) / input;
        if (ec) return std::nullopt;
    }
    std::deque<fs::path> pending;
    prependComponents(pending, input.relative_path());
    fs::path current = input.root_path();
    int hops = 0;
    bool missing = false;
    while (!pending.empty()) {
        const fs::path part = pending.front();
        pending.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current.parent_path();
            continue;
        }
        fs::path next = current / part;
        if (!missing) {
            const fs::file_status status = fs::symlink_status(next, ec);
            if (!ec && fs::is_symlink(status)) {
                if (++hops > kMaxLinkHops) return std::nullopt;
                const fs::path target = fs::read_symlink(next, ec);
                if (ec) return std::nullopt;
                if (target.is_absolute()) current = target.root_path();
                prependComponents(pending, target.relative_path());
                continue;
            }
            if (ec || status.type() == fs::file_type::not_found) missing = true;
        }
        current = std::move(next);
    }
    return fromFsPath(current);
}

bool isConfinedTo(const QString& path, const QString& root) {
    if (root.isEmpty() || !QDir::isAbsolutePath(path) || containsControlCharacter(path)) {
        return false;
    }
    const QString cleanPath = QDir::cleanPath(path);
    const QString cleanRoot = QDir::cleanPath(root);
    if (!isPathInside(cleanPath, cleanRoot)) return false;
    const std::optional<QString> realRoot = resolveLinks(cleanRoot);
    const std::optional<QString> realPath = resolveLinks(cleanPath);
    return realRoot && realPath &&
           isPathInside(QDir::cleanPath(*realPath), QDir::cleanPath(*realRoot));
}

}  // namespace velmora
