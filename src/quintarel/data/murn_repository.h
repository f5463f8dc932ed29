#pragma once

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

#include "models/murn/murn_activity.h"
#include "models/murn/murn_workspace_summary.h"

namespace velmora {
class AccountDatabase;
}

namespace quintarel {

// SQL access to a Murn's activities (murn_activities) and memory versions (murn_memories, one
// topic "MEMORY") in the account database. A Murn is its numeric id, stored as its decimal
// text. Reads never fail towards the caller: lists become empty (after an error line), counts 0
// and times absent. Every operation prepares its statements anew, so a handle released at
// logout fails the operation with framework::StateError instead of reaching a closed
// connection. UI thread only; statements run synchronously.
class MurnRepository {
public:
    explicit MurnRepository(std::shared_ptr<velmora::AccountDatabase> db);

    // True when the activity was stored now, false when its id is stored already. Any other
    // failure is logged and propagates; a full disk or a file that cannot be written as an
    // IoError in the user's words (framework::sqliteWriteFailureText).
    QCoro::Task<bool> insertActivity(qint64 murnId, models::MurnActivity activity);
    // The newest `limit` activities, newest first.
    QCoro::Task<QList<models::MurnActivity>> getRecentActivities(qint64 murnId, int limit);
    // The activities of the date's local calendar day, oldest first.
    QCoro::Task<QList<models::MurnActivity>> getActivitiesForDate(qint64 murnId, QDate date);
    QCoro::Task<qint64> getTotalActivityCount(qint64 murnId);
    // Whether the Murn has an activity of that id; false also when the query fails.
    QCoro::Task<bool> hasActivity(qint64 murnId, qint64 activityId);
    // Activities since local midnight today.
    QCoro::Task<qint64> getTodayActivityCount(qint64 murnId);
    // The database figures of the Murn's summary; the file counts stay 0.
    QCoro::Task<models::MurnWorkspaceSummary> getWorkspaceSummary(qint64 murnId);
    // Stores `content` as the Murn's new current memory version (the previous largest + 1) in
    // one immediate transaction: a failure is logged, propagates and leaves the previous
    // current version as it was.
    QCoro::Task<> upsertMemory(qint64 murnId, QString content, QList<qint64> sourceActivityIds);

private:
    std::shared_ptr<velmora::AccountDatabase> db_;
};

}  // namespace quintarel
