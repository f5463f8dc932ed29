#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include "framework/core/json/json.h"

namespace agent_benches {

class ScholarSubjectSyncService;

// One batch folder as a snapshot's audit list records it: counts and digests, no record content.
struct ScholarSealedBatch {
    QString relativePath;  // below the workspace root, "/" separated
    QString type;
    qint64 rowCount = 0;
    QString recordKeysSha256;
    QDateTime syncedAt;  // UTC

    framework::Json toJson() const;
    bool operator==(const ScholarSealedBatch&) const = default;
};

struct ScholarArchiveResult {
    QString folderName;  // below archive/
    qint64 totalRows = 0;
    qint64 totalBatches = 0;
};

// Seals archive snapshots: copies every batch folder of row/<group>/<subject>/ into a new
// archive/<yyyyMMdd-HHmmss>-snapshot folder with an audit list "snapshot.json". It only copies:
// row data is never changed, no file is ever overwritten. The walk and the copies run on a
// worker. UI thread.
class ScholarArchiveService {
public:
    // With a sync service, a workspace that one of its jobs is syncing is not sealed, so a batch
    // is never copied between its two writes. The service must outlive the seals.
    explicit ScholarArchiveService(const ScholarSubjectSyncService* sync = nullptr);

    // Throws ScholarArchiveException: "scholar.archive.sync_running", "…nothing_to_seal",
    // "…manifest_corrupted", "…copy_failed" or "…snapshot_write_failed" (also when the
    // snapshot folder of this second exists already).
    QCoro::Task<ScholarArchiveResult> sealSnapshot(QString workspacePath) const;

private:
    const ScholarSubjectSyncService* _sync;
};

}  // namespace agent_benches
