#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include "agent_benches/scholar/sync/scholar_data_type.h"

namespace agent_benches {

// What one batch write did.
struct ScholarBatchWriteResult {
    QString folder;
    qint64 added = 0;
    qint64 skipped = 0;
    qint64 batchRowCount = 0;

    bool operator==(const ScholarBatchWriteResult&) const = default;
};

// One batch write: which subject, which type and title, which sync.
struct ScholarBatchTarget {
    QString workspaceRoot;
    qint64 groupId = 0;
    QString groupName;
    qint64 subjectId = 0;
    QString subjectName;
    QString type;
    QString title;
    qint64 startTime = 0;  // epoch ms
    qint64 endTime = 0;    // epoch ms
    QDateTime syncedAt;
};

// The batch folders of one type in one subject's folder, the record keys their manifests list
// and those manifests' bytes, as a writer found them and has since written them, so the batches
// of one sync read each manifest once. Keyed by folder name, in name order.
struct ScholarBatchScan {
    struct Folder {
        QStringList keys;
        QByteArray manifest;  // empty when the folder has none of the type
    };
    bool done = false;
    QMap<QString, Folder> folders;
};

// Writes CSV batch folders ("data.csv" and "manifest.json") without duplicates across syncs.
// Stateless; blocking file work, meant for the sync's worker thread.
class ScholarBatchStore {
public:
    ScholarBatchStore() = delete;

    // Merges `rows` into the day's batch folder of the target's type and title: a row whose key
    // any batch of the type in the subject's folder already holds (by its manifest or by the
    // merge target's first cells) is skipped. data.csv, then manifest.json, each replaced
    // whole unless it already holds the bytes it would be given. Throws ScholarSyncException
    // "scholar.sync.batch_manifest_corrupted", "scholar.sync.batch_read_failed" or
    // "scholar.sync.batch_write_failed". `scan`, when given, is the type's scan of earlier writes
    // of the same sync (filled on first use).
    static ScholarBatchWriteResult writeBatch(const ScholarBatchTarget& target,
                                              const ScholarTypeRows& rows,
                                              ScholarBatchScan* scan = nullptr);

    // SHA-256 (lowercase hex) of the keys sorted by UTF-16 code units and joined with "\n".
    static QString recordKeysSha256(const QStringList& keys);
    // "data.csv": U+FEFF, the header and the rows, "\n" between rows and none after the last;
    // a cell is quoted only for ",", '"', a line feed or a carriage return, and otherwise written
    // exactly.
    static QByteArray csvBytes(const QStringList& columns, const QList<QStringList>& rows);
    // The data rows of a "data.csv" text (the byte-order mark and the header dropped); cells stay
    // text and malformed quoting is tolerated.
    static QList<QStringList> csvDataRows(const QByteArray& bytes);
};

}  // namespace agent_benches
