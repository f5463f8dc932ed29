#include "widgets/date/board/date_time_util.h"

#include <gtest/gtest.h>

#include "framework/theme/app_theme.h"
#include "support/print_to.h"
#include "widgets/date/board/board_date_time_result.h"

namespace {

using widgets::DateTimeExtension;
using widgets::DateTimeUtil;
using widgets::DateType;

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

TEST(BoardDateTimeOptions, ModesColumnsAndResults) {
    EXPECT_EQ(widgets::toString(widgets::DateTimePickerType::datetime),
              "DateTimePickerType.datetime");
    EXPECT_EQ(widgets::toString(DateType::minute), "DateType.minute");
    EXPECT_EQ(widgets::BoardDateTimeOptions::standard().dateColumns(),
              QList<DateType>({DateType::year, DateType::month, DateType::day}));
    widgets::BoardDateTimeOptions odd;
    odd.pickerFormat = "d-M/yx";
    EXPECT_EQ(odd.dateColumns(), QList<DateType>({DateType::day, DateType::month, DateType::year}));

    const QDateTime value = at(2024, 5, 10, 7, 45, 30);
    auto time = widgets::BoardDateTimeCommonResult::init(widgets::DateTimePickerType::time, value);
    auto* t = dynamic_cast<widgets::BoardTimeResult*>(time.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::pair(t->hour, t->minute), std::pair(7, 45));
    auto date = widgets::BoardDateTimeCommonResult::init(widgets::DateTimePickerType::date, value);
    auto* d = dynamic_cast<widgets::BoardDateResult*>(date.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::tuple(d->year, d->month, d->day), std::tuple(2024, 5, 10));
    auto both =
        widgets::BoardDateTimeCommonResult::init(widgets::DateTimePickerType::datetime, value);
    auto* b = dynamic_cast<widgets::BoardDateTimeResult*>(both.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::tuple(b->year, b->month, b->day, b->hour, b->minute),
              std::tuple(2024, 5, 10, 7, 45));
}

TEST(BoardDateTimeOptions, ColoursComeFromTheTheme) {
    using Ext = widgets::BoardDateTimeOptionsExtension;
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    ASSERT_TRUE(t.cardColor.isValid());
    EXPECT_NE(t.cardColor, t.scaffoldBackground) << "panels stand out on the sheet";
    EXPECT_EQ(Ext::getForegroundColor(nullptr), t.cardColor);
    EXPECT_EQ(Ext::getBackgroundColor(nullptr), t.scaffoldBackground);
    EXPECT_EQ(Ext::getActiveColor(nullptr), t.scheme.primary);
    EXPECT_EQ(Ext::getTextColor(nullptr), t.textTheme.bodyLarge.color);
    EXPECT_EQ(t.textTheme.bodySmall.size, 12);
}

TEST(DateTimeUtil, ExistDayGivesTheLastDayOfAShortMonth) {
    const struct {
        int y, m, d;
        std::optional<int> expected;
    } cases[] = {
        {2023, 2, 29, 28},  {2024, 2, 29, std::nullopt}, {2024, 4, 31, 30},
        {2024, 12, 32, 31}, {2024, 1, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeUtil::existDay(c.y, c.m, c.d), c.expected)
            << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_EQ(DateTimeUtil::defaultMinDate(), at(1970, 1, 1));
    EXPECT_EQ(DateTimeUtil::defaultMaxDate(), at(2050, 12, 31, 23, 59, 59));
    EXPECT_EQ(DateTimeUtil::weekdayVals(), QList<int>({7, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(DateTimeUtil::local(2024, 13, 0, 25), at(2024, 12, 31).addDays(1).addSecs(3600));
}

TEST(DateTimeExtension, MonthAndDayArithmetic) {
    EXPECT_EQ(DateTimeExtension::calcMonth(at(2024, 12, 15, 10), 1), at(2025, 1, 1));
    EXPECT_EQ(DateTimeExtension::calcMonth(at(2024, 12, 15, 10), 12), at(2025, 12, 1));
    EXPECT_EQ(DateTimeExtension::calcMonth(at(2024, 3, 31, 10), -1), at(2024, 2, 1));
    EXPECT_EQ(DateTimeExtension::calcMonth(at(2024, 1, 31), -13), at(2022, 12, 1));
    EXPECT_EQ(DateTimeExtension::calcMonth(at(2024, 3, 31, 10, 5), 0), at(2024, 3, 31, 10, 5));
    EXPECT_EQ(DateTimeExtension::addDay(at(2024, 2, 28, 15, 30), 1), at(2024, 2, 29));
    EXPECT_EQ(DateTimeExtension::addDay(at(2024, 3, 1, 15, 30), -1), at(2024, 2, 29));
    EXPECT_EQ(DateTimeExtension::addDayWithTime(at(2024, 12, 31, 23, 59, 30, 500)),
              at(2025, 1, 1, 23, 59, 30));
}

TEST(DateTimeExtension, RangesAndBoundsByUnit) {
    const QDateTime start = at(2024, 5, 1, 12);
    const QDateTime end = at(2024, 5, 9, 12);
    EXPECT_FALSE(DateTimeExtension::isWithinRange(start, start, end));
    EXPECT_FALSE(DateTimeExtension::isWithinRange(end, start, end));
    EXPECT_TRUE(DateTimeExtension::isWithinRange(at(2024, 5, 5), start, end));
    EXPECT_TRUE(DateTimeExtension::isWithinRangeAndEqualsDate(at(2024, 5, 1), start, end));
    EXPECT_TRUE(DateTimeExtension::isWithinRangeAndEqualsDate(at(2024, 5, 9, 23), start, end));
    EXPECT_FALSE(DateTimeExtension::isWithinRangeAndEqualsDate(at(2024, 5, 10), start, end));

    const QDateTime date = at(2024, 5, 10);
    const QDateTime bound = at(2024, 5, 20);
    const struct {
        DateType unit;
        bool minimum, maximum;
    } cases[] = {
        {DateType::year, true, true},
        {DateType::month, true, true},
        {DateType::day, true, false},
        {DateType::second, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeExtension::isMinimum(date, bound, c.unit), c.minimum)
            << widgets::toString(c.unit).toStdString();
        EXPECT_EQ(DateTimeExtension::isMaximum(date, bound, c.unit), c.maximum)
            << widgets::toString(c.unit).toStdString();
    }
    EXPECT_FALSE(DateTimeExtension::isMinimum(at(2025, 1, 1), bound, DateType::year));
}

}  // namespace
