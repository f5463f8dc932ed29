#pragma once

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include "agent_benches/zareve/production/zareve_production_batch.h"

namespace agent_benches {

// The production batches of one library, one JSON file per batch under
// <workspace>/runs/zareve-production/.
class FileZareveProductionBatchStore {
public:
    FileZareveProductionBatchStore(QString libraryId, QString workspaceRoot);

    const QString& libraryId() const { return _libraryId; }
    QString directory() const;

    // Throws framework::StateError "zareve_production.batch_library_mismatch" for a batch of
    // another library, framework::IoError when the file cannot be written.
    QCoro::Task<void> save(ZareveProductionBatch batch);
    // This library's batches, newest first. Files that do not read as a batch of this library
    // are skipped; an unreadable file fails with framework::IoError.
    QCoro::Task<QList<ZareveProductionBatch>> list();
    // The accepted source ids of every other batch of this library.
    QCoro::Task<QSet<QString>> acceptedSourceIds(QString batchId);

private:
    QString _libraryId;
    QString _workspaceRoot;
};

}  // namespace agent_benches
