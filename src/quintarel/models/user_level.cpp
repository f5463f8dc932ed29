#include "quintarel/models/user_level.h"

#include <QStringList>
#include <optional>

#include "framework/core/clock.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/platform/fire_and_forget.h"
#include "quintarel/models/local_iso_time.h"
#include "velmora/records/local_date_time.h"

namespace quintarel {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;

// Truncated towards zero, as the elapsed microseconds divided by a day's would be.
qint64 wholeDaysSince(const QDateTime& time, const QDateTime& now) {
    return time.msecsTo(now) / kMsPerDay;
}

std::optional<UserLevel> parseStoredLevel(const QString& text) {
    const QStringList parts = text.split(u'|');
    if (parts.size() < 3) return std::nullopt;
    const std::optional<QDateTime> first = parseLocalIsoTime(parts[0]);
    bool countOk = false;
    const int count = parts[1].toInt(&countOk);
    const std::optional<QDateTime> last = parseLocalIsoTime(parts[2]);
    if (!first || !countOk || !last) return std::nullopt;
    return UserLevel{UserLevel::calculateLevel(*first, *last, count), *first, count, *last};
}

QCoro::Task<> storeLevelText(std::shared_ptr<framework::PreferenceStore> preferences,
                             QString text) {
    QCoro::Task<bool> write =
        preferences->setString(framework::Preferences::quintarel_user_level(), text);
    co_await std::move(write);
}

}  // namespace

UserLevel UserLevel::defaults() {
    const QDateTime now = framework::Clock::now();
    return UserLevel{0, now, 0, now};
}

QCoro::Task<UserLevel> UserLevel::load(std::shared_ptr<framework::PreferenceStore> preferences) {
    const std::optional<QString> stored =
        preferences->getString(framework::Preferences::quintarel_user_level());
    const std::optional<UserLevel> level = stored ? parseStoredLevel(*stored) : std::nullopt;
    co_return level.value_or(defaults());
}

QCoro::Task<> UserLevel::save(std::shared_ptr<framework::PreferenceStore> preferences) const {
    QCoro::Task<> write = storeLevelText(std::move(preferences), toStoredText());
    co_await std::move(write);
}

QCoro::Task<UserLevel> UserLevel::recordSession(
    std::shared_ptr<framework::PreferenceStore> preferences) const {
    const int count = sessionCount + 1;
    const QDateTime now = framework::Clock::now();
    const UserLevel next{calculateLevel(firstUsedAt, now, count), firstUsedAt, count, now};
    framework::fireAndForget(storeLevelText(std::move(preferences), next.toStoredText()),
                             QStringLiteral("UserLevel.save"));
    co_return next;
}

int UserLevel::calculateLevel(const QDateTime& firstUsedAt, const QDateTime& lastUsedAt,
                              int sessionCount) {
    const QDateTime now = framework::Clock::now();
    const qint64 sinceFirst = wholeDaysSince(firstUsedAt, now);
    const qint64 sinceLast = wholeDaysSince(lastUsedAt, now);
    const int n = sessionCount;
    if (sinceLast > 30 && n < 20) return n > 0 ? 1 : 0;
    if (sinceFirst >= 14 && n >= 20) return 4;
    if (sinceFirst >= 7 && n >= 10) return 3;
    if (sinceFirst >= 3 || n >= 5) return 2;
    if (n >= 1) return 1;
    return 0;
}

QString UserLevel::labelFor(int level) {
    switch (level) {
        case 0:
            return QStringLiteral("新手");
        case 1:
            return QStringLiteral("入门");
        case 2:
            return QStringLiteral("熟练");
        case 3:
            return QStringLiteral("进阶");
        default:
            return QStringLiteral("专家");
    }
}

QString UserLevel::toStoredText() const {
    return velmora::toIsoLocal(firstUsedAt) + u'|' + QString::number(sessionCount) + u'|' +
           velmora::toIsoLocal(lastUsedAt);
}

}  // namespace quintarel
