#include "framework/utils/date_utils.h"

#include <gtest/gtest.h>

#include <ctime>

#include "framework/core/clock.h"
#include "support/local_time.h"
#include "support/print_to.h"

namespace {

using framework::Clock;
using testing_support::localMs;

QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}
qint64 utcMs(int y, int mo, int d, int h, int mi, int s, int ms) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC).toMSecsSinceEpoch();
}

class DateUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::setFixed(std::nullopt); }
};

TEST_F(DateUtilsTest, FormatsTimesWithTheirDefaultsForUnsetTimes) {
    EXPECT_EQ(framework::formatTime(0), "/");
    EXPECT_EQ(framework::formatTime(-5, "--"), "--");
    EXPECT_EQ(framework::formatTime(localMs(2024, 5, 1, 9, 7)), "2024-05-01 09:07");
    EXPECT_EQ(framework::formatTime(localMs(2024, 5, 1, 9, 7), "/", "HH:mm:ss"), "09:07:00");
    EXPECT_EQ(framework::formatMMDD(localMs(2024, 5, 1, 9, 7)), "05-01 ");
    EXPECT_EQ(framework::formatMinutes(125), QString::fromUtf8("2时5分"));
    EXPECT_EQ(framework::formatMinutes(59), QString::fromUtf8("0时59分"));
    EXPECT_EQ(framework::formatTimeOfDay(QTime(7, 5)), QStringLiteral("07:05"));
    EXPECT_EQ(framework::formatTimeOfDay(std::nullopt), std::nullopt);
    EXPECT_EQ(framework::formatDateRange(local(2024, 5, 1), std::nullopt), "/ - /");
    EXPECT_EQ(framework::formatDateRange(local(2024, 5, 1), local(2024, 6, 2)),
              QString::fromUtf8("2024年05月01日 - 2024年06月02日"));
    EXPECT_EQ(framework::formatDateRange(local(2024, 5, 1), local(2024, 6, 2), "dd/MM/yyyy"),
              "01/05/2024 - 02/06/2024");
    EXPECT_EQ(framework::formatDateRange(std::nullopt, local(2024, 6, 2), "dd/MM"), "/ - /");
}

TEST_F(DateUtilsTest, TimeRangesTakeTheFormOfWhatIsSet) {
    const qint64 nine = localMs(2024, 5, 1, 9, 0);
    struct Case {
        qint64 start, end;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "/ - /"},
        {nine, 0, "24-05-01 09:00 - /"},
        {0, nine, "/ - 24-05-01 09:00"},
        {nine, localMs(2024, 5, 1, 10, 30), "24-05-01 09:00-10:30"},
        {nine, localMs(2024, 5, 2, 8, 0), "24-05-01 09:00 - 24-05-02 08:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(framework::formatTimeRange(c.start, c.end), c.text);
}

TEST_F(DateUtilsTest, IsoTextsWithAZoneShowInUtcAndWithoutInLocalTime) {
    EXPECT_EQ(framework::formatLocalDate("2024-05-01T09:30:00"), "2024-05-01 09:30");
    EXPECT_EQ(framework::formatLocalDate("2024-05-01 09:30"), "2024-05-01 09:30");
    EXPECT_EQ(framework::formatLocalDate("2024-05-01T09:30:00Z"), "2024-05-01 09:30");
    EXPECT_EQ(framework::formatLocalDate("2024-05-01T09:30:00.123+08:00"), "2024-05-01 01:30");
    EXPECT_EQ(framework::formatLocalTime("2024-05-01"), "2024-05-01");
    for (const char* bad : {"", "yesterday", "2024-13-01", "2024/05/01"}) {
        EXPECT_THROW(framework::formatLocalDate(bad), framework::DateFormatError) << bad;
    }
}

TEST_F(DateUtilsTest, DayWeekAndMonthBoundaries) {
    const QDateTime t = local(2024, 2, 14, 15, 20);  // a Wednesday
    EXPECT_EQ(framework::getSomeDayStart(t), localMs(2024, 2, 14));
    EXPECT_EQ(framework::getSomeDayEnd(t), localMs(2024, 2, 14, 23, 59, 59, 999));
    EXPECT_EQ(framework::getSomeDayEvening(t), localMs(2024, 2, 14, 18));
    EXPECT_EQ(framework::getYesterdayEvening(t), localMs(2024, 2, 13, 18));
    EXPECT_EQ(framework::getMonthStart(t), local(2024, 2, 1));
    EXPECT_EQ(framework::getMonthEnd(t), local(2024, 2, 29));
    EXPECT_EQ(framework::getMonthEnd(local(2023, 12, 31, 23)), local(2023, 12, 31));
    EXPECT_EQ(framework::getWeekStart(t), local(2024, 2, 12, 15, 20));
    EXPECT_EQ(framework::getWeekEnd(t), local(2024, 2, 18, 15, 20));
    EXPECT_EQ(framework::getWeekStart(local(2024, 2, 18, 8)), local(2024, 2, 12, 8));  // Sunday
    EXPECT_EQ(framework::getWeekEnd(local(2024, 2, 12, 8)), local(2024, 2, 18, 8));    // Monday
    EXPECT_EQ(framework::getWeekStart(local(2024, 2, 12, 8)), local(2024, 2, 12, 8));
}

TEST_F(DateUtilsTest, DayBoundariesFollowTheCalendarAcrossADaylightSavingChange) {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // 31 March 2024 has 23 hours there.
    ASSERT_EQ(localMs(2024, 4, 1) - localMs(2024, 3, 31), 23 * 3600 * 1000);
    const QDateTime change = local(2024, 3, 31, 12);
    EXPECT_EQ(framework::getSomeDayEnd(change), localMs(2024, 4, 1) - 1);
    EXPECT_EQ(framework::getYesterdayEvening(local(2024, 4, 1, 12)), localMs(2024, 3, 31, 18));
    EXPECT_EQ(framework::getWeekEnd(local(2024, 3, 25, 12)), local(2024, 3, 31, 12));
}

TEST_F(DateUtilsTest, DateCompareCountsDaysInUtcPlusEight) {
    EXPECT_EQ(
        framework::dateCompare(utcMs(2024, 5, 1, 15, 59, 59, 999), utcMs(2024, 5, 1, 16, 0, 0, 0)),
        1);
    EXPECT_EQ(
        framework::dateCompare(utcMs(2024, 5, 1, 16, 0, 0, 0), utcMs(2024, 5, 2, 15, 59, 0, 0)), 0);
    EXPECT_EQ(framework::dateCompare(utcMs(2024, 5, 3, 1, 0, 0, 0), utcMs(2024, 5, 1, 1, 0, 0, 0)),
              -2);
}

TEST_F(DateUtilsTest, AgeCountsTheNewYearOnTheBirthday) {
    Clock::setFixed(local(2024, 5, 1, 10));
    EXPECT_EQ(framework::calculateAge("1990-05-01"), 34);
    EXPECT_EQ(framework::calculateAge("1990-05-02"), 33);
    EXPECT_EQ(framework::calculateAge("1990-06-01"), 33);
    EXPECT_EQ(framework::calculateAge("1990-04-30T23:00:00"), 34);
    EXPECT_THROW(framework::calculateAge("n/a"), framework::DateFormatError);
    EXPECT_EQ(framework::timeNow(), "202405011000");
}

TEST_F(DateUtilsTest, MillisecondsSinceMidnightBecomeATimeOfDay) {
    EXPECT_EQ(framework::millSec2TimeOfDay(0), QTime(0, 0));
    EXPECT_EQ(framework::millSec2TimeOfDay(5'400'000), QTime(1, 30));
    EXPECT_EQ(framework::millSec2TimeOfDay(86'340'000), QTime(23, 59));
}

TEST_F(DateUtilsTest, UsageKeysCoverTheLastSevenDays) {
    Clock::setFixed(local(2024, 5, 3, 0, 30));
    const QList<QString> list = framework::buildUsageList();
    EXPECT_EQ(list, (QList<QString>{"240427", "240428", "240429", "240430", "240501", "240502",
                                    "240503"}));
    const framework::UsageMap map = framework::buildUsageMap();
    ASSERT_EQ(map.size(), 7);
    EXPECT_EQ(map.first(), (QPair<QString, int>{"240503", 0}));
    EXPECT_EQ(map.last().first, "240427");
    Clock::setFixed(local(2005, 1, 2));
    EXPECT_EQ(framework::buildUsageList().last(), "50102");
}

TEST(SameDayYearEarlier, RunsAMissingDayIntoTheNextMonth) {
    const struct {
        QDate date;
        QDate yearEarlier;
    } cases[] = {
        {QDate(2024, 2, 29), QDate(2023, 3, 1)}, {QDate(2024, 2, 28), QDate(2023, 2, 28)},
        {QDate(2025, 3, 1), QDate(2024, 3, 1)},  {QDate(2025, 12, 31), QDate(2024, 12, 31)},
        {QDate(2025, 1, 1), QDate(2024, 1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(framework::sameDayYearEarlier(c.date), c.yearEarlier)
            << c.date.toString(Qt::ISODate).toStdString();
    }
}

}  // namespace
