#include "quintarel/widgets/file/murn_folder_listing.h"

#include <QFile>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace quintarel {

namespace {

namespace fs = std::filesystem;

fs::path nativePathOf(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString qtPathOf(const fs::path& path) { return QFile::decodeName(path.native().c_str()); }

bool isDeniedError(const std::error_code& ec) {
    return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted;
}

bool isEmptyFolder(const fs::path& dir, bool* probed) {
    std::error_code ec;
    fs::directory_iterator it(dir, fs::directory_options::none, ec);
    *probed = !ec;
    return !ec && it == fs::directory_iterator();
}

}  // namespace

MurnFolderListing MurnFolderListing::list(const QString& root) {
    MurnFolderListing out;
    const fs::path base = nativePathOf(root);
    std::error_code ec;
    if (!fs::is_directory(base, ec)) {
        // A folder behind a parent that can no longer be entered is there but denied.
        out.permissionLost = isDeniedError(ec);
        out.error =
            out.permissionLost ? QStringLiteral("权限已失效") : QStringLiteral("目录不存在");
        return out;
    }
    try {
        // Sorted by keys made once; paths and sizes only for the entries kept, so each entry
        // holds its name's bytes rather than a copy of its path (a heap list of components).
        struct Listed {
            QString key;
            QString name;
            bool isDir;
            bool isRegular;
            std::string nativeName;
        };
        std::vector<Listed> listed;
        fs::directory_iterator it(base, fs::directory_options::none, ec);
        if (ec) throw fs::filesystem_error("directory_iterator", base, ec);
        for (const fs::directory_iterator end; it != end; it.increment(ec)) {
            if (ec) throw fs::filesystem_error("directory_iterator", base, ec);
            const fs::directory_entry& entity = *it;
            const std::string& native = entity.path().native();
            std::string nativeName = native.substr(native.rfind('/') + 1);
            QString name = QFile::decodeName(nativeName.c_str());
            if (name.startsWith(u'.')) continue;
            // The type the folder read gave, where the file system gives one, so that most
            // entries cost no status call; a link is neither a folder nor a file.
            std::error_code statusError;
            const bool isLink = entity.is_symlink(statusError);
            bool isDir = false;
            bool isRegular = false;
            if (!statusError && !isLink) {
                isDir = entity.is_directory(statusError);
                isRegular = !statusError && !isDir && entity.is_regular_file(statusError);
            }
            QString key = name.toLower();
            listed.push_back(
                {std::move(key), std::move(name), isDir, isRegular, std::move(nativeName)});
        }
        if (ec) throw fs::filesystem_error("directory_iterator", base, ec);
        const auto before = [](const Listed& a, const Listed& b) {
            if (a.isDir != b.isDir) return a.isDir;
            return a.key < b.key;
        };
        const size_t kept = std::min(listed.size(), size_t(kMaxEntries));
        std::partial_sort(listed.begin(), listed.begin() + qsizetype(kept), listed.end(), before);
        QList<MurnFileEntry> entries;
        entries.reserve(qsizetype(kept));
        for (size_t i = 0; i < kept; ++i) {
            const Listed& item = listed[i];
            const fs::path entityPath = base / item.nativeName;
            qint64 size = 0;
            std::error_code sizeError;
            if (item.isRegular) {
                const std::uintmax_t bytes = fs::file_size(entityPath, sizeError);
                if (!sizeError) size = static_cast<qint64>(bytes);
            }
            const QString path = qtPathOf(entityPath);
            entries.append(MurnFileEntry{item.name, path, item.isDir, size});
        }
        for (const MurnFileEntry& entry : entries) {
            if (!entry.isDir) continue;
            bool probed = false;
            if (isEmptyFolder(nativePathOf(entry.path), &probed) && probed)
                out.emptyDirs.insert(entry.path);
        }
        out.entries = std::move(entries);
    } catch (const fs::filesystem_error& failure) {
        const QString text = QString::fromLocal8Bit(failure.what());
        out.permissionLost = isDeniedError(failure.code()) ||
                             text.contains(QStringLiteral("errno = 1")) ||
                             text.contains(QStringLiteral("Operation not permitted"));
        out.error =
            out.permissionLost ? QStringLiteral("权限已失效") : QStringLiteral("读取失败：") + text;
        out.entries.clear();
        out.emptyDirs.clear();
    } catch (const std::exception& failure) {
        out.error = QStringLiteral("读取失败：") + QString::fromLocal8Bit(failure.what());
        out.entries.clear();
        out.emptyDirs.clear();
    }
    return out;
}

}  // namespace quintarel
