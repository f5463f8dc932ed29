#include "widgets/user/session_time_text.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "support/print_to.h"

namespace {

TEST(SessionTimeAgo, CountsMinutesHoursAndDaysThenShowsTheDate) {
    const qint64 now = QDateTime(QDate(2024, 3, 20), QTime(12, 0)).toMSecsSinceEpoch();
    const qint64 second = 1000;
    const qint64 minute = 60 * second;
    const qint64 hour = 60 * minute;
    const qint64 day = 24 * hour;
    const struct {
        qint64 createTime;
        QString expected;
    } cases[] = {
        {0, {}},
        {-5, {}},
        {now - 59 * second, QStringLiteral("刚刚")},
        {now + 5 * minute, QStringLiteral("刚刚")},
        {now - 5 * minute - 30 * second, QStringLiteral("5 分钟前")},
        {now - 61 * minute, QStringLiteral("1 小时前")},
        {now - 23 * hour - 59 * minute, QStringLiteral("23 小时前")},
        {now - 2 * day, QStringLiteral("2 天前")},
        {now - 7 * day + minute, QStringLiteral("6 天前")},
        {now - 8 * day, QStringLiteral("3/12")},
        {QDateTime(QDate(2023, 11, 5), QTime(9, 7)).toMSecsSinceEpoch(), QStringLiteral("11/5")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(widgets::sessionTimeAgo(c.createTime, now), c.expected) << now - c.createTime;
    }
}

TEST(SessionCreatedAt, WritesTheLocalDateAndTimeOrNothing) {
    EXPECT_EQ(
        widgets::sessionCreatedAt(QDateTime(QDate(2024, 3, 5), QTime(9, 7)).toMSecsSinceEpoch()),
        QStringLiteral("2024-03-05 09:07"));
    EXPECT_EQ(widgets::sessionCreatedAt(0), QString());
}

}  // namespace
