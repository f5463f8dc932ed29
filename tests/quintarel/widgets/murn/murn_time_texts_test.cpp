#include "quintarel/widgets/murn_time_texts.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/print_to.h"

namespace quintarel {
namespace {

struct TimeCase {
    const char* name;
    std::function<QString(const QDateTime&, const QDateTime&)> format;
    qint64 secondsAgo;
    QString expected;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class MurnTimeTextsTest : public ::testing::TestWithParam<TimeCase> {};

// A fixed noon keeps every case on a known calendar day.
const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0));

TEST_P(MurnTimeTextsTest, FormatsTheElapsedTime) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(c.format(kNow.addSecs(-c.secondsAgo), kNow), c.expected);
}

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 86400;

INSTANTIATE_TEST_SUITE_P(
    Forms, MurnTimeTextsTest,
    ::testing::Values(
        TimeCase{"ActivityFuture", murnActivityTime, -100, "刚刚"},
        TimeCase{"Activity61Seconds", murnActivityTime, 61, "1 分钟前"},
        TimeCase{"Activity25Hours", murnActivityTime, 25 * kHour, "昨天 11:00"},
        TimeCase{"Activity6Days", murnActivityTime, 6 * kDay, "6 天前"},
        TimeCase{"Activity8Days", murnActivityTime, 8 * kDay, "6/7 12:00"},
        TimeCase{"ShortDateToday", murnShortDate, 2 * kHour, "10:00"},
        TimeCase{"ShortDateThisYear", murnShortDate, 40 * kDay, "5月6日"},
        TimeCase{"ShortDateOtherYear", murnShortDate, 400 * kDay, "25/5/11"},
        TimeCase{"LastUsed30Hours", murnLastUsedTime, 30 * kHour, "昨天"},
        TimeCase{"LastUsed29Days", murnLastUsedTime, 29 * kDay, "29 天前"},
        TimeCase{"LastUsed45Days", murnLastUsedTime, 45 * kDay, "1 个月前"},
        TimeCase{"LastUsed60Days", murnLastUsedTime, 60 * kDay, "2 个月前"},
        TimeCase{"LastActiveUnderAMinute", murnLastActiveTime, 30, "0 分钟前"},
        TimeCase{"LastActive59Minutes", murnLastActiveTime, 59 * kMinute, "59 分钟前"},
        TimeCase{"LastActive60Minutes", murnLastActiveTime, 60 * kMinute, "1 小时前"},
        TimeCase{"LastActive23h59", murnLastActiveTime, 24 * kHour - kMinute, "23 小时前"},
        TimeCase{"LastActive24Hours", murnLastActiveTime, 24 * kHour, "1 天前"},
        TimeCase{"LastActive29Days", murnLastActiveTime, 29 * kDay, "29 天前"},
        TimeCase{"LastActive30Days", murnLastActiveTime, 30 * kDay, "5月16日"},
        TimeCase{"ListDateToday", murnListDate, kHour, "11:00"},
        TimeCase{"ListDateEarlier", murnListDate, kDay, "6月14日 12:00"},
        TimeCase{"DreamToday", murnDreamCompletionTime, kHour, "11:00"},
        TimeCase{"DreamYesterday", murnDreamCompletionTime, kDay, "6/14 12:00"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintarel
