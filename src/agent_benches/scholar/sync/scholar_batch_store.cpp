#include "agent_benches/scholar/sync/scholar_batch_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <optional>

#include "agent_benches/scholar/sync/scholar_batch_manifest.h"
#include "agent_benches/scholar/sync/scholar_sync_exception.h"
#include "agent_benches/scholar/workspace/scholar_workspace_paths.h"
#include "framework/core/errors.h"
#include "framework/core/utils/csv_field.h"
#include "framework/core/utils/csv_reader.h"
#include "framework/platform/atomic_file.h"

namespace scenario {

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

// The folder's manifest when it is one of `type`; none when it has none or one of another type.
std::optional<ScholarBatchManifest> matchingManifest(const QString& folder, const QString& type) {
    QFile file(Paths::join({folder, QStringLiteral("manifest.json")}));
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) throwManifestCorrupted(folder, " could not be read.");
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throwManifestCorrupted(folder, " could not be read.");
    }
    const std::optional<framework::Json> json = framework::json::tryParse(bytes);
    if (!json) throwManifestCorrupted(folder, " is not valid JSON.");
    if (!json->is_object()) throwManifestCorrupted(folder, " is not an object.");
    ScholarBatchManifest manifest = ScholarBatchManifest::fromJson(*json);
    if (manifest.type != type) return std::nullopt;
    return manifest;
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
    const QByteArray digest = QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

QByteArray ScholarBatchStore::csvBytes(const QStringList& columns, const QList<QStringList>& rows) {
    QString text;
    text += QChar(0xFEFF);
    appendCsvLine(text, columns);
    for (const QStringList& row : rows) {
        text += u'\n';
        appendCsvLine(text, row);
    }
    return text.toUtf8();
}

QList<QStringList> ScholarBatchStore::csvDataRows(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QList<QStringList> rows = framework::CsvReader::readAll(text, u"\n");
    if (rows.size() <= 1) return {};
    rows.removeFirst();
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
                const std::optional<ScholarBatchManifest> manifest =
                    matchingManifest(folder, target.type);
                batches.keysByFolder.insert(entry, manifest ? manifest->recordKeys : QStringList());
            }
        }
        batches.done = true;
    }
    QSet<QString> known;
    QString mergeTarget;
    for (auto it = batches.keysByFolder.cbegin(); it != batches.keysByFolder.cend(); ++it) {
        for (const QString& key : it.value()) known.insert(key);
        const QString folder = Paths::join({rowDir, it.key()});
        if (folder.endsWith(dirName)) mergeTarget = folder;
    }

    const std::optional<QByteArray> storedCsv =
        mergeTarget.isEmpty() ? std::nullopt : mergeTargetBytes(mergeTarget);
    QList<QStringList> batchRows = storedCsv ? csvDataRows(*storedCsv) : QList<QStringList>();
    QStringList batchKeys;
    batchKeys.reserve(batchRows.size() + rows.rows.size());
    for (const QStringList& row : batchRows) {
        batchKeys.append(row.isEmpty() ? QString() : row.front());
        known.insert(batchKeys.back());
    }

    ScholarBatchWriteResult result;
    for (qsizetype i = 0; i < rows.rows.size(); ++i) {
        const QString& key = rows.keys[i];
        if (known.contains(key)) {
            ++result.skipped;
            continue;
        }
        known.insert(key);
        batchRows.append(rows.rows[i]);
        batchKeys.append(key);
        ++result.added;
    }

    const QString folder = mergeTarget.isEmpty() ? defaultFolder : mergeTarget;
    if (!QDir().mkpath(folder)) throwWriteFailed(QStringLiteral("could not create ") + folder);
    ScholarBatchManifest manifest;
    manifest.type = target.type;
    manifest.name = target.title;
    manifest.rowCount = batchRows.size();
    manifest.startTime = target.startTime;
    manifest.endTime = target.endTime;
    manifest.syncedAt = target.syncedAt.toUTC();
    manifest.recordKeysSha256 = recordKeysSha256(batchKeys);
    manifest.recordKeys = batchKeys;
    try {
        // A re-sync that adds nothing mostly finds the same bytes stored: they stay as they are.
        const QByteArray csv = csvBytes(rows.columns, batchRows);
        if (csv != storedCsv) {
            framework::writeFileAtomically(Paths::join({folder, QStringLiteral("data.csv")}), csv);
        }
        framework::writeFileAtomically(Paths::join({folder, QStringLiteral("manifest.json")}),
                                       manifest.toFileBytes());
    } catch (const framework::IoError& e) {
        throwWriteFailed(QString::fromUtf8(e.what()));
    }
    batches.keysByFolder.insert(QFileInfo(folder).fileName(), batchKeys);
    result.folder = folder;
    result.batchRowCount = batchRows.size();
    return result;
}

}  // namespace scenario
