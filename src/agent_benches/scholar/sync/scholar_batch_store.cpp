#include "agent_benches/scholar/sync/scholar_batch_store.h"

#include <simdjson.h>

#include <QAnyStringView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUtf8StringView>
#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "agent_benches/scholar/common/scholar_workspace_paths.h"
#include "agent_benches/scholar/sync/scholar_batch_manifest.h"
#include "agent_benches/scholar/sync/scholar_sync_exception.h"
#include "framework/core/errors.h"
#include "framework/core/json/json_dom_document.h"
#include "framework/core/utils/csv_byte_reader.h"
#include "framework/core/utils/csv_field.h"
#include "framework/core/utils/sha256.h"
#include "framework/platform/atomic_file.h"

namespace agent_benches {

namespace {

using Paths = ScholarWorkspacePaths;

[[noreturn]] void throwManifestCorrupted(const QString& folder, const char* what) {
    throw ScholarSyncException(QStringLiteral("scholar.sync.batch_manifest_corrupted"),
                               QStringLiteral("manifest.json in ") + folder + QLatin1String(what));
}

[[noreturn]] void throwWriteFailed(const QString& error) {
    throw ScholarSyncException(QStringLiteral("scholar.sync.batch_write_failed"),
                               QStringLiteral("Batch data could not be written: ") + error);
}

// The folder's manifest and its bytes when it is one of `type`; none when it has none or one of
// another type.
std::optional<std::pair<ScholarBatchManifest, QByteArray>> matchingManifest(const QString& folder,
                                                                            const QString& type) {
    QFile file(Paths::join({folder, QStringLiteral("manifest.json")}));
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) throwManifestCorrupted(folder, " could not be read.");
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throwManifestCorrupted(folder, " could not be read.");
    }
    // Read from simdjson's tree: its keys are never built as Json.
    const auto document = framework::json::DomDocument::parse(bytes);
    if (!document) throwManifestCorrupted(folder, " is not valid JSON.");
    if (!document->root().is_object()) throwManifestCorrupted(folder, " is not an object.");
    ScholarBatchManifest manifest = ScholarBatchManifest::fromDom(document->root());
    if (manifest.type != type) return std::nullopt;
    return std::pair(std::move(manifest), std::move(bytes));
}

// The merge target's "data.csv" as stored; none when it has none.
std::optional<QByteArray> mergeTargetBytes(const QString& folder) {
    QFile file(Paths::join({folder, QStringLiteral("data.csv")}));
    if (!file.exists()) return std::nullopt;
    const auto readFailed = [&] {
        return ScholarSyncException(
            QStringLiteral("scholar.sync.batch_read_failed"),
            QStringLiteral("data.csv in ") + folder + QStringLiteral(" could not be read."));
    };
    if (!file.open(QIODevice::ReadOnly)) throw readFailed();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw readFailed();
    return bytes;
}

void appendCsvLine(QString& out, const QStringList& cells) {
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0) out += u',';
        out += framework::csvQuoted(cells[i]);
    }
}

// The data rows of a "data.csv" text as views of its UTF-8 bytes: the text as a decoding to
// UTF-16 gives it (a leading U+FEFF dropped by the decoding and one more by the reader, invalid
// bytes as U+FFFD), so each view is the UTF-8 of the cell csvDataRows reads.
class StoredCsvRows {
public:
    explicit StoredCsvRows(const QByteArray& bytes) : _bytes(bytes) {
        static constexpr QByteArrayView kBom("\xEF\xBB\xBF");
        QByteArrayView text = _bytes;
        if (text.isValidUtf8()) {
            for (int i = 0; i < 2 && text.startsWith(kBom); ++i) text = text.sliced(kBom.size());
        } else {
            QString decoded = QString::fromUtf8(bytes);
            if (decoded.startsWith(QChar(0xFEFF))) decoded.remove(0, 1);
            _decoded = decoded.toUtf8();
            text = _decoded;
        }
        _reader.emplace(text);
        std::vector<QByteArrayView> row;
        _reader->readRow(&row);  // the header
        while (!_reader->atEnd()) {
            _reader->readRow(&row);
            _rowStarts.push_back(_fields.size());
            _fields.insert(_fields.end(), row.cbegin(), row.cend());
        }
        _rowStarts.push_back(_fields.size());
    }

    qsizetype size() const { return qsizetype(_rowStarts.size()) - 1; }
    std::span<const QByteArrayView> row(qsizetype i) const {
        return std::span(_fields).subspan(_rowStarts[i], _rowStarts[i + 1] - _rowStarts[i]);
    }
    // The row's first cell, its record key.
    QByteArrayView key(qsizetype i) const { return _fields[_rowStarts[i]]; }

private:
    QByteArray _bytes;
    QByteArray _decoded;
    std::optional<framework::CsvByteReader> _reader;  // holds the unquoted cells
    std::vector<QByteArrayView> _fields;
    std::vector<std::size_t> _rowStarts;
};

// A stored cell as text; a leading U+FEFF is part of it.
QString cellText(QByteArrayView utf8) {
    return framework::json::utf8Text(std::string_view(utf8.data(), std::size_t(utf8.size())));
}

// Whether the stored rows' keys are `keys`, in order.
bool keysAre(const StoredCsvRows& rows, const QStringList& keys) {
    if (rows.size() != keys.size()) return false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!QAnyStringView::equal(QUtf8StringView(rows.key(i)), keys[i])) return false;
    }
    return true;
}

// "data.csv" of the stored rows followed by `added`, each stored cell written from its bytes.
QByteArray mergedCsvBytes(const QStringList& columns, const StoredCsvRows& stored,
                          const QList<QStringList>& added, qsizetype storedSize) {
    QString head;
    head += QChar(0xFEFF);
    appendCsvLine(head, columns);
    QByteArray out = head.toUtf8();
    out.reserve(out.size() + storedSize);
    for (qsizetype r = 0; r < stored.size(); ++r) {
        out += '\n';
        bool first = true;
        for (const QByteArrayView cell : stored.row(r)) {
            if (!first) out += ',';
            first = false;
            framework::appendCsvQuoted(out, cell);
        }
    }
    QString tail;
    for (const QStringList& row : added) {
        tail += u'\n';
        appendCsvLine(tail, row);
    }
    out += tail.toUtf8();
    return out;
}

}  // namespace

QString ScholarBatchStore::recordKeysSha256(const QStringList& keys) {
    QList<QStringView> sorted(keys.cbegin(), keys.cend());
    // Device keys mostly arrive in time order, which is already text order.
    if (!std::is_sorted(sorted.cbegin(), sorted.cend())) std::sort(sorted.begin(), sorted.end());
    qsizetype size = sorted.size();
    for (const QStringView key : sorted) size += key.size();
    QString joined;
    joined.reserve(size);
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (i > 0) joined += u'\n';
        joined += sorted[i];
    }
    // The crypto library's digest uses the processor's SHA instructions; Qt's does not.
    const QByteArray digest = framework::Sha256::hash(joined.toUtf8());
    return QString::fromLatin1(digest.toHex());
}

QByteArray ScholarBatchStore::csvBytes(const QStringList& columns, const QList<QStringList>& rows) {
    return mergedCsvBytes(columns, StoredCsvRows(QByteArray()), rows, 0);
}

QList<QStringList> ScholarBatchStore::csvDataRows(const QByteArray& bytes) {
    const StoredCsvRows stored(bytes);
    QList<QStringList> rows;
    rows.reserve(stored.size());
    for (qsizetype r = 0; r < stored.size(); ++r) {
        QStringList cells;
        cells.reserve(qsizetype(stored.row(r).size()));
        for (const QByteArrayView cell : stored.row(r)) cells.append(cellText(cell));
        rows.append(std::move(cells));
    }
    return rows;
}

ScholarBatchWriteResult ScholarBatchStore::writeBatch(const ScholarBatchTarget& target,
                                                      const ScholarTypeRows& rows,
                                                      ScholarBatchScan* scan) {
    const QString rowDir = Paths::rowDir(target.workspaceRoot, target.groupId, target.groupName,
                                         target.subjectId, target.subjectName);
    const QString dirName = Paths::batchDirName(target.syncedAt, target.type, target.title);
    const QString defaultFolder = Paths::join({rowDir, dirName});

    ScholarBatchScan ownScan;
    ScholarBatchScan& batches = scan ? *scan : ownScan;
    if (!batches.done) {
        if (QFileInfo(rowDir).isDir()) {
            const QStringList entries = QDir(rowDir).entryList(
                QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
            for (const QString& entry : entries) {
                const QString folder = Paths::join({rowDir, entry});
                if (!Paths::isBatchDirOfType(folder, target.type)) continue;
                auto manifest = matchingManifest(folder, target.type);
                batches.folders.insert(
                    entry, manifest ? ScholarBatchScan::Folder{manifest->first.recordKeys,
                                                               std::move(manifest->second)}
                                    : ScholarBatchScan::Folder{});
            }
        }
        batches.done = true;
    }
    qsizetype knownSize = rows.size();
    for (const ScholarBatchScan::Folder& entry : std::as_const(batches.folders)) {
        knownSize += entry.keys.size();
    }
    QSet<QString> known;
    known.reserve(knownSize);
    QString mergeTarget;
    const ScholarBatchScan::Folder* mergeEntry = nullptr;
    for (auto it = batches.folders.cbegin(); it != batches.folders.cend(); ++it) {
        for (const QString& key : it->keys) known.insert(key);
        const QString folder = Paths::join({rowDir, it.key()});
        if (folder.endsWith(dirName)) {
            mergeTarget = folder;
            mergeEntry = &it.value();
        }
    }

    const std::optional<QByteArray> storedCsv =
        mergeTarget.isEmpty() ? std::nullopt : mergeTargetBytes(mergeTarget);
    const StoredCsvRows stored(storedCsv.value_or(QByteArray()));
    QStringList batchKeys;
    // Mostly the merge target's rows are the ones its manifest lists, all known already.
    if (mergeEntry && keysAre(stored, mergeEntry->keys)) {
        batchKeys = mergeEntry->keys;
    } else {
        for (qsizetype r = 0; r < stored.size(); ++r) {
            batchKeys.append(cellText(stored.key(r)));
            known.insert(batchKeys.back());
        }
    }
    batchKeys.reserve(batchKeys.size() + rows.size());

    ScholarBatchWriteResult result;
    QList<QStringList> added;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString& key = rows.keys[i];
        if (known.contains(key)) {
            ++result.skipped;
            continue;
        }
        known.insert(key);
        added.append(rows.rowAt(i));
        batchKeys.append(key);
        ++result.added;
    }
    const qsizetype batchRowCount = stored.size() + added.size();

    const QString folder = mergeTarget.isEmpty() ? defaultFolder : mergeTarget;
    if (!QDir().mkpath(folder)) throwWriteFailed(QStringLiteral("could not create ") + folder);
    ScholarBatchManifest manifest;
    manifest.type = target.type;
    manifest.name = target.title;
    manifest.rowCount = batchRowCount;
    manifest.startTime = target.startTime;
    manifest.endTime = target.endTime;
    manifest.syncedAt = target.syncedAt.toUTC();
    manifest.recordKeysSha256 = recordKeysSha256(batchKeys);
    manifest.recordKeys = batchKeys;
    const QByteArray manifestBytes = manifest.toFileBytes();
    try {
        // A re-sync that adds nothing mostly finds the same bytes stored: they stay as they are.
        const QByteArray csv =
            mergedCsvBytes(rows.columns, stored, added, storedCsv ? storedCsv->size() : 0);
        if (csv != storedCsv) {
            framework::writeFileAtomically(Paths::join({folder, QStringLiteral("data.csv")}), csv);
        }
        if (!mergeEntry || manifestBytes != mergeEntry->manifest) {
            framework::writeFileAtomically(Paths::join({folder, QStringLiteral("manifest.json")}),
                                           manifestBytes);
        }
    } catch (const framework::IoError& e) {
        throwWriteFailed(QString::fromUtf8(e.what()));
    }
    batches.folders.insert(QFileInfo(folder).fileName(), {batchKeys, manifestBytes});
    result.folder = folder;
    result.batchRowCount = batchRowCount;
    return result;
}

}  // namespace agent_benches
