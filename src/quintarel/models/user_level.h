#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <memory>

namespace framework {
class PreferenceStore;
}

namespace quintarel {

// How much the installation's user has worked with the Murns: a session count, the first and
// the last session, and the level graded from them. Stored under
// Preferences::quintarel_user_level() as "<first use>|<count>|<last use>" with local
// ISO-8601 times. Immutable: recording a session makes a new record. UI thread (the
// preference store's).
struct UserLevel {
    int level = 0;
    QDateTime firstUsedAt;
    int sessionCount = 0;
    QDateTime lastUsedAt;

    // Level 0, no sessions, both times now.
    static UserLevel defaults();
    // The stored record with its level computed now; the default record when none is stored
    // or it is malformed. Never fails.
    static QCoro::Task<UserLevel> load(std::shared_ptr<framework::PreferenceStore> preferences);
    QCoro::Task<> save(std::shared_ptr<framework::PreferenceStore> preferences) const;
    // One more session, last used now; the save is started, not awaited.
    QCoro::Task<UserLevel> recordSession(
        std::shared_ptr<framework::PreferenceStore> preferences) const;

    // From whole days since the first (d1) and the last (d2) use and the count n: a lapse
    // (d2 > 30, n < 20) gives 1, or 0 without sessions; then 4 for d1 >= 14 and n >= 20,
    // 3 for d1 >= 7 and n >= 10, 2 for d1 >= 3 or n >= 5, 1 for any session, else 0.
    static int calculateLevel(const QDateTime& firstUsedAt, const QDateTime& lastUsedAt,
                              int sessionCount);
    // "新手", "入门", "熟练", "进阶", and "专家" for any other level.
    static QString labelFor(int level);
    QString label() const { return labelFor(level); }

    // The stored text.
    QString toStoredText() const;

    bool operator==(const UserLevel&) const = default;
};

}  // namespace quintarel
