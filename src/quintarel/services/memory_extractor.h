#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "models/murn/murn_activity.h"
#include "quintarel/models/murn_memory_profile.h"

namespace quintarel {

// Turns a Murn's recent activities (newest first) and its current memory text into the whole
// new text of its MEMORY.md. UI thread.
class MemoryExtractor {
public:
    virtual ~MemoryExtractor() = default;

    virtual QCoro::Task<QString> extract(QList<models::MurnActivity> activities, QString murnId,
                                         QString existingMemory,
                                         std::optional<MurnMemoryProfile> profile) = 0;

    // Ten or more activities today; else, after an update, 24 whole hours since it; else, with
    // no update yet, at least one activity today.
    static bool shouldUpdate(const std::optional<QDateTime>& lastMemoryUpdate,
                             qint64 todayActivityCount, const QDateTime& now);
};

}  // namespace quintarel
