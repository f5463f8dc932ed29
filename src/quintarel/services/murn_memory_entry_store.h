#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "quintarel/models/murn_memory_entry.h"
#include "quintarel/models/murn_memory_profile.h"

namespace quintarel {

class MurnDirectoryService;

// The entry projection of a Murn's MEMORY.md: every bullet and paragraph becomes a record of
// memory/entries.jsonl with a stable id ("mem_" + a 31-bit FNV-1a hash of Murn id, type and
// content), merged with the records already there. Broken rows are skipped with a warning;
// file errors reach the caller. UI thread; file work on the thread pool.
class MurnMemoryEntryStore {
public:
    explicit MurnMemoryEntryStore(std::shared_ptr<MurnDirectoryService> directory);

    // Nothing when the text projects to no entry.
    QCoro::Task<> upsertFromProjection(QString murnId, QString dirName, QString memoryText,
                                       std::optional<MurnMemoryProfile> profile,
                                       QList<qint64> sourceActivityIds);
    QCoro::Task<QList<MurnMemoryEntry>> readEntries(QString dirName);
    QCoro::Task<> writeEntries(QString dirName, QList<MurnMemoryEntry> entries);

    static QList<MurnMemoryEntry> parseProjection(const QString& murnId, const QString& text,
                                                  const std::optional<MurnMemoryProfile>& profile,
                                                  const QList<qint64>& sourceActivityIds);
    static QString stableEntryId(const QString& murnId, const QString& type,
                                 const QString& content);

private:
    std::shared_ptr<MurnDirectoryService> _directory;
};

}  // namespace quintarel
