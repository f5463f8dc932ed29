#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include "models/murn/murn_config.h"

namespace framework {
class ScheduleClock;
}  // namespace framework

namespace quintarel {

// The organisation and platform-wide memory texts a Murn may read: "global/memory/MEMORY.md"
// and "org-<orgId>/memory/MEMORY.md" below the tenant's root "<sharedDir>/<tenant>", so tenants
// never see each other's files. Reads are cached for 300 s of the clock's time; a write drops
// the cache entry of its own arguments. An organisation id must match ^[A-Za-z0-9_-]{1,64}$ and
// the tenant must be a safe path component, else (like a missing id) nothing is read or written,
// with a warning. Clients never write the global file. File-system failures reach the caller.
// UI thread; the file work runs on the thread pool.
class SharedKnowledgeService {
public:
    SharedKnowledgeService(const QString& sharedDir, const QString& tenant,
                           std::shared_ptr<framework::ScheduleClock> clock);

    // The tenant's root, none for an unsafe tenant.
    const std::optional<QString>& root() const { return _root; }

    // Creates the root and the global file with its initial text, each only when missing.
    QCoro::Task<> init();
    // "" when there is no such file (or no valid path).
    QCoro::Task<QString> readMemory(models::MurnKnowledgeScope scope,
                                    std::optional<QString> orgId = {});
    // Why a write of the scope would be refused ("global knowledge is read-only", …), or none
    // when writeMemory would write; nothing is touched.
    std::optional<QString> writeRefusal(models::MurnKnowledgeScope scope,
                                        const std::optional<QString>& orgId) const;
    // Replaces the organisation's file; true when written. The personal and the global scope
    // and an invalid organisation id write nothing (writeRefusal says why, in a warning).
    QCoro::Task<bool> writeMemory(models::MurnKnowledgeScope scope, QString content,
                                  std::optional<QString> orgId);

    static bool isValidOrgId(const std::optional<QString>& orgId);

private:
    struct CacheEntry {
        QString text;
        QDateTime expiresAt;
    };
    std::optional<QString> _resolveMemoryPath(models::MurnKnowledgeScope scope,
                                              const std::optional<QString>& orgId) const;
    static QString _cacheKey(models::MurnKnowledgeScope scope, const std::optional<QString>& orgId);

    std::optional<QString> _root;
    std::shared_ptr<framework::ScheduleClock> _clock;
    QHash<QString, CacheEntry> _cache;
};

}  // namespace quintarel
