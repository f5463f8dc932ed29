#include "velmora/core/package/package_archive_extractor.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <clocale>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "framework/core/utils/deceptive_character.h"
#include "velmora/core/package/package_archive_error.h"
#include "velmora/core/utils/archive_read_ptr.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

namespace {

constexpr size_t kBlockSize = 65536;

// libarchive converts entry names through the thread's locale; a UTF-8 locale for the read keeps
// the bytes of the archive as they are, whatever locale the process runs in.
class Utf8ThreadLocale {
public:
    Utf8ThreadLocale() : _locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr))) {
        if (_locale) _previous = uselocale(_locale);
    }
    ~Utf8ThreadLocale() {
        if (!_locale) return;
        uselocale(_previous);
        freelocale(_locale);
    }
    Utf8ThreadLocale(const Utf8ThreadLocale&) = delete;
    Utf8ThreadLocale& operator=(const Utf8ThreadLocale&) = delete;

private:
    locale_t _locale;
    locale_t _previous = locale_t(nullptr);
};

QString readerError(struct archive* a) {
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown error");
}

ArchiveReadPtr openZip(const QString& zipFile) {
    ArchiveReadPtr a(archive_read_new());
    if (!a) throw PackageArchiveError(PackageArchiveFault::unreadable, {}, "out of memory");
    archive_read_support_format_zip(a.get());
    const QByteArray path = QFile::encodeName(zipFile);
    if (archive_read_open_filename(a.get(), path.constData(), kBlockSize) != ARCHIVE_OK) {
        throw PackageArchiveError(PackageArchiveFault::unreadable, {}, readerError(a.get()));
    }
    return a;
}

// The entry name as text; throws notUtf8 for bytes that are not UTF-8.
QString entryName(struct archive_entry* entry) {
    const char* bytes = archive_entry_pathname(entry);
    if (!bytes) bytes = archive_entry_pathname_utf8(entry);
    if (!bytes) throw PackageArchiveError(PackageArchiveFault::notUtf8, {});
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = decoder(QByteArrayView(bytes));
    if (decoder.hasError()) {
        throw PackageArchiveError(PackageArchiveFault::notUtf8, QString::fromLatin1(bytes));
    }
    return name;
}

bool isDirectory(struct archive_entry* entry) { return archive_entry_filetype(entry) == AE_IFDIR; }

// The entry names met so far, each with its folders: a name may come once, and no two may
// differ only in case, as they would land on one file on a case-insensitive file system.
class EntryNames {
public:
    void add(const QString& name, const QString& relative) {
        if (!_entries.insert(relative).second)
            throw PackageArchiveError(PackageArchiveFault::duplicateName, name);
        const QStringList parts = relative.split(u'/');
        QString prefix;
        for (const QString& part : parts) {
            prefix += (prefix.isEmpty() ? QString() : QStringLiteral("/")) + part;
            const auto [at, inserted] = _folded.emplace(prefix.toCaseFolded(), prefix);
            if (!inserted && at->second != prefix)
                throw PackageArchiveError(PackageArchiveFault::duplicateName, name);
        }
    }

private:
    std::set<QString> _entries;
    std::map<QString, QString> _folded;
};

// Visits every entry of the archive in order with its name and checked destination; `data` is
// called with each block of the entry's inflated bytes. Counts entries and inflated bytes
// against the limits as it goes.
void walkArchive(const QString& zipFile, const QString& root, const PackageArchiveLimits& limits,
                 const std::function<void(const QString& name, const QString& destination,
                                          bool directory)>& start,
                 const std::function<void(const char* block, qsizetype size)>& data,
                 const std::function<void()>& finish) {
    const Utf8ThreadLocale utf8Names;
    ArchiveReadPtr a = openZip(zipFile);
    const QString limitText =
        QStringLiteral("ZIP exceeds the extraction limits (%1 entries, %2 bytes)")
            .arg(limits.maxEntries)
            .arg(limits.maxTotalBytes);
    struct archive_entry* entry = nullptr;
    EntryNames names;
    qsizetype entries = 0;
    qint64 inflated = 0;
    for (;;) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) {
            throw PackageArchiveError(PackageArchiveFault::unreadable, {}, readerError(a.get()));
        }
        if (++entries > limits.maxEntries) {
            throw PackageArchiveError(PackageArchiveFault::limits, {}, limitText);
        }
        const QString name = entryName(entry);
        const QString destination = PackageArchiveExtractor::safeEntryPath(root, name);
        names.add(name, destination.mid(root.size() + (root.endsWith(u'/') ? 0 : 1)));
        const auto type = archive_entry_filetype(entry);
        if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry) ||
            archive_entry_symlink(entry)) {
            throw PackageArchiveError(PackageArchiveFault::linkOrSpecial, name);
        }
        if (archive_entry_is_encrypted(entry)) {
            throw PackageArchiveError(PackageArchiveFault::unreadable, name,
                                      QStringLiteral("encrypted entry ") + name);
        }
        const bool directory = isDirectory(entry);
        start(name, destination, directory);
        if (!directory) {
            char block[kBlockSize];
            for (;;) {
                const la_ssize_t n = archive_read_data(a.get(), block, sizeof block);
                if (n < 0) {
                    throw PackageArchiveError(PackageArchiveFault::unreadable, name,
                                              readerError(a.get()));
                }
                if (n == 0) break;
                inflated += n;
                if (inflated > limits.maxTotalBytes) {
                    throw PackageArchiveError(PackageArchiveFault::limits, name, limitText);
                }
                data(block, qsizetype(n));
            }
        }
        finish();
    }
}

[[noreturn]] void failWrite(const QString& name, const QString& why) {
    throw PackageArchiveError(PackageArchiveFault::writeFailed, name, why);
}

}  // namespace

PackageArchiveExtractor::PackageArchiveExtractor(PackageArchiveLimits limits) : _limits(limits) {}

qsizetype PackageArchiveExtractor::extract(const QString& zipFile, const QString& root) const {
    const QString cleanRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    auto ignoreStart = [](const QString&, const QString&, bool) {};
    auto ignoreData = [](const char*, qsizetype) {};
    auto ignoreFinish = [] {};
    walkArchive(zipFile, cleanRoot, _limits, ignoreStart, ignoreData, ignoreFinish);

    if (!QDir().mkpath(cleanRoot)) failWrite({}, QStringLiteral("cannot create ") + cleanRoot);
    qsizetype written = 0;
    QString current;
    std::unique_ptr<QSaveFile> file;
    auto start = [&](const QString& name, const QString& destination, bool directory) {
        current = name;
        if (directory) {
            if (!QDir().mkpath(destination)) failWrite(name, destination);
            return;
        }
        if (!QDir().mkpath(QFileInfo(destination).path())) failWrite(name, destination);
        file = std::make_unique<QSaveFile>(destination);
        if (!file->open(QIODevice::WriteOnly)) failWrite(name, file->errorString());
    };
    auto data = [&](const char* block, qsizetype size) {
        if (file->write(block, size) != size) failWrite(current, file->errorString());
    };
    auto finish = [&] {
        if (file && !file->commit()) failWrite(current, file->errorString());
        file.reset();
        ++written;
    };
    walkArchive(zipFile, cleanRoot, _limits, start, data, finish);
    return written;
}

QCoro::Task<qsizetype> PackageArchiveExtractor::extractOnWorker(QString zipFile,
                                                                QString root) const {
    struct Extraction {
        PackageArchiveExtractor extractor;
        QString zipFile;
        QString root;
        std::pair<qsizetype, std::exception_ptr> operator()() const {
            try {
                return {extractor.extract(zipFile, root), nullptr};
            } catch (...) {
                return {0, std::current_exception()};
            }
        }
    };
    Extraction work{*this, std::move(zipFile), std::move(root)};
    const auto [count, error] = co_await runOnWorker(std::move(work));
    if (error) std::rethrow_exception(error);
    co_return count;
}

QString PackageArchiveExtractor::safeEntryPath(const QString& root, const QString& entryName) {
    QString unified = entryName;
    unified.replace(u'\\', u'/');
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (unified.isEmpty() || unified.startsWith(u'/') || drive.match(unified).hasMatch()) {
        throw PackageArchiveError(PackageArchiveFault::absolutePath, entryName);
    }
    for (const QChar c : unified) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || framework::isDeceptiveCharacter(c)) {
            throw PackageArchiveError(PackageArchiveFault::traversal, entryName);
        }
    }
    const QString normalised = QDir::cleanPath(unified);
    if (normalised.startsWith(u'/')) {
        throw PackageArchiveError(PackageArchiveFault::absolutePath, entryName);
    }
    const QString base = QDir::cleanPath(root);
    const QString candidate = QDir::cleanPath(base + u'/' + normalised);
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    if (!candidate.startsWith(prefix) || candidate.size() <= prefix.size()) {
        throw PackageArchiveError(PackageArchiveFault::traversal, entryName);
    }
    return candidate;
}

}  // namespace velmora
