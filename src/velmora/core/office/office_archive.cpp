#include "velmora/core/office/office_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "velmora/core/office/office_exception.h"
#include "velmora/core/utils/archive_read_ptr.h"

namespace velmora {

namespace {

[[noreturn]] void failExtraction(const QString& cause) {
    throw OfficeFileException(QStringLiteral("Failed to extract ZIP archive"), std::nullopt, cause);
}

ArchiveReadPtr openOfficeZip(const QByteArray& bytes) {
    ArchiveReadPtr a(archive_read_new());
    if (!a) failExtraction(QStringLiteral("out of memory"));
    archive_read_support_format_zip(a.get());
    if (archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
        failExtraction(QString::fromUtf8(archive_error_string(a.get())));
    }
    return a;
}

QString officeEntryName(struct archive_entry* entry) {
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) return QString::fromUtf8(utf8);
    if (const char* raw = archive_entry_pathname(entry)) return QString::fromLocal8Bit(raw);
    return {};
}

// The next header, or false at the end.
bool nextEntry(struct archive* a, struct archive_entry** entry) {
    const int status = archive_read_next_header(a, entry);
    if (status == ARCHIVE_EOF) return false;
    if (status < ARCHIVE_WARN) failExtraction(QString::fromUtf8(archive_error_string(a)));
    return true;
}

}  // namespace

OfficeArchive::OfficeArchive(QByteArray bytes) : _bytes(std::move(bytes)) {
    ArchiveReadPtr a = openOfficeZip(_bytes);
    struct archive_entry* entry = nullptr;
    qsizetype count = 0;
    while (nextEntry(a.get(), &entry)) {
        if (++count > kMaxEntries) {
            failExtraction(
                QStringLiteral("the archive holds more than %1 entries").arg(kMaxEntries));
        }
        if (archive_entry_filetype(entry) != AE_IFDIR) _files.append(officeEntryName(entry));
        archive_read_data_skip(a.get());
    }
}

std::optional<QByteArray> OfficeArchive::read(const QString& name) {
    if (!_files.contains(name)) return std::nullopt;
    ArchiveReadPtr a = openOfficeZip(_bytes);
    struct archive_entry* entry = nullptr;
    while (nextEntry(a.get(), &entry)) {
        if (archive_entry_filetype(entry) == AE_IFDIR || officeEntryName(entry) != name) {
            archive_read_data_skip(a.get());
            continue;
        }
        QByteArray data;
        char buffer[65536];
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
            if (n < 0) failExtraction(QString::fromUtf8(archive_error_string(a.get())));
            if (n == 0) break;
            if (data.size() + n > kMaxPartBytes) {
                failExtraction(
                    QStringLiteral("the part %1 inflates to more than 50 MiB").arg(name));
            }
            if (_inflated + n > kMaxTotalBytes) {
                failExtraction(
                    QStringLiteral("the parts of the file inflate to more than 200 MiB"));
            }
            _inflated += n;
            data.append(buffer, qsizetype(n));
        }
        return data;
    }
    return std::nullopt;
}

QStringList OfficeArchive::listFiles(const QString& prefix) const {
    QStringList out;
    for (const QString& name : _files) {
        if (name.startsWith(prefix) && name.endsWith(QLatin1String(".xml"))) out.append(name);
    }
    return out;
}

}  // namespace velmora
