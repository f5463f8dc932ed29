#include "devserver/zip_writer.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>
#include <vector>

namespace devserver {

QByteArray zipOf(const QList<QPair<QString, QByteArray>>& entries) {
    qint64 capacity = 1 << 20;
    for (const auto& entry : entries) capacity += entry.second.size() + 512;
    std::vector<char> buffer(static_cast<size_t>(capacity));
    size_t used = 0;
    struct archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_options(a, "zip:hdrcharset=UTF-8,zip:compression=deflate");
    archive_write_set_bytes_in_last_block(a, 1);
    if (archive_write_open_memory(a, buffer.data(), buffer.size(), &used) != ARCHIVE_OK) {
        throw std::runtime_error(archive_error_string(a));
    }
    for (const auto& [name, data] : entries) {
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, name.toUtf8().constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, data.size());
        archive_write_header(a, entry);
        archive_write_data(a, data.constData(), size_t(data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    return QByteArray(buffer.data(), qsizetype(used));
}

}  // namespace devserver
