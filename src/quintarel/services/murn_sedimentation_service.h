#pragma once

#include <QCoroTask>
#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "framework/platform/async_mutex.h"
#include "models/murn/murn_activity.h"
#include "models/murn/murn_config.h"
#include "models/murn/murn_profile.h"
#include "quintarel/models/murn_memory_profile.h"

namespace quintarel {

class MemoryExtractor;
class MurnDirectoryService;
class MurnMemoryEntryStore;
class MurnRepository;
class MurnStore;
class MurnSyncStore;
class SharedKnowledgeService;

enum class MemoryExtractionPriority { immediate, normal, deferred };

// Turns a Murn's activities into its long-term memory: deposit() filters the activity (strict
// privacy), stores it through the Murn store, pushes it through the sync store when one is set,
// and rewrites the memory now (trigger flag, immediate and normal types) or when the update
// rule agrees (deferred types). A rewrite runs the class-wide extractor over the 50 newest
// activities, passes the result through MemorySecurityScanner, writes it to the write scope
// (MEMORY.md or the organisation's file; the global file is read-only, and a scope that cannot
// be written is refused before the extractor runs, with its reason logged), records a memory
// version, pushes it, refreshes entries.jsonl and archives an over-long MEMORY.md. A personal
// MEMORY.md with real content is kept as a snapshot before a text shorter than half of it
// replaces it. Rewrites of one Murn run one at a time, in arrival order. deposit() throws when
// the activity cannot be stored (nothing else is done then); every later failure is logged.
//
// Owned by a std::shared_ptr: a running deposit keeps the service alive. UI thread.
class MurnSedimentationService : public std::enable_shared_from_this<MurnSedimentationService> {
public:
    MurnSedimentationService(std::shared_ptr<MurnDirectoryService> directory,
                             std::shared_ptr<MurnRepository> repository,
                             std::shared_ptr<SharedKnowledgeService> shared,
                             std::shared_ptr<MurnStore> store);
    ~MurnSedimentationService();

    void setSyncStore(std::shared_ptr<MurnSyncStore> sync) { _sync = std::move(sync); }
    const std::shared_ptr<MurnSyncStore>& syncStore() const { return _sync; }

    QCoro::Task<> deposit(models::MurnActivity activity, qint64 murnId);
    QCoro::Task<> forceUpdateMemory(qint64 murnId);

    // The extractor every rewrite uses; a rule-based one until the post-login step sets the
    // model extractor.
    static std::shared_ptr<MemoryExtractor> memoryExtractor();
    static void setMemoryExtractor(std::shared_ptr<MemoryExtractor> extractor);

    static MemoryExtractionPriority priorityOf(models::MurnActivityType type);
    static models::MurnActivity applyPrivacyFilter(const models::MurnActivity& activity,
                                                   models::PrivacyLevel level);
    static QString desensitize(const QString& text);
    // The memory profile of the newest activity with metadata, the profile and the
    // configuration.
    static MurnMemoryProfile buildMemoryProfile(const QList<models::MurnActivity>& activities,
                                                const models::MurnProfile& profile,
                                                const models::MurnConfig& config);
    static QString productLineLabel(qint64 productLine);
    static QString defaultLanguageLabel(qint64 languageType);

private:
    QCoro::Task<> _checkAndUpdateMemory(qint64 murnId, QString dirName);
    QCoro::Task<> _updateMemory(qint64 murnId, QString dirName);
    QCoro::Task<> _updateMemoryLocked(qint64 murnId, QString dirName);
    // Why the text was not written, or none when it was.
    QCoro::Task<std::optional<QString>> _writeMemory(models::MurnKnowledgeScope scope, QString text,
                                                     QString existing, QString dirName,
                                                     std::optional<QString> orgId);

    std::shared_ptr<MurnDirectoryService> _directory;
    std::shared_ptr<MurnRepository> _repository;
    std::shared_ptr<SharedKnowledgeService> _shared;
    std::shared_ptr<MurnStore> _store;
    std::shared_ptr<MurnSyncStore> _sync;
    std::unique_ptr<MurnMemoryEntryStore> _memoryEntryStore;
    std::map<qint64, std::unique_ptr<framework::AsyncMutex>> _updateLocks;
};

}  // namespace quintarel
