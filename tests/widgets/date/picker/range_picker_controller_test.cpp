#include "widgets/date/picker/range_picker_controller.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "framework/core/clock.h"
#include "support/print_to.h"
#include "widgets/date/local_day.h"
#include "widgets/date/picker/calendar_widget_controller.h"

namespace {

using widgets::CalendarWidgetController;
using widgets::DateRange;
using widgets::RangePickerController;

using date_test::day;

// A controller with the reports it made.
struct RangeSelection {
    explicit RangeSelection(DateRange initial, int maxDays = 365, int minDays = 1)
        : controller(initial, maxDays, minDays,
                     [this](const std::optional<DateRange>& r) { reports.append(r); }) {}
    RangePickerController controller;
    QList<std::optional<DateRange>> reports;
};

TEST(DateRange, EqualsByCalendarDaysAndHashesTheSame) {
    const DateRange a(day(2026, 12, 8, 14, 23), day(2026, 12, 15, 9, 0));
    const DateRange b(day(2026, 12, 8), day(2026, 12, 15));
    const DateRange otherEnd(day(2026, 12, 8), day(2026, 12, 16));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, otherEnd);
    EXPECT_EQ(QSet<DateRange>({a, b, otherEnd}).size(), 2);
    EXPECT_EQ(a.toString(), "08/12/2026 - 15/12/2026");
}

TEST(RangePickerController, TapsWalkThroughEmptyStartedAndComplete) {
    RangeSelection s(DateRange(day(2027, 1, 1), day(2027, 1, 5)));
    // Complete: the first tap restarts without a report, even on its own start.
    s.controller.onDateChanged(day(2027, 1, 1));
    EXPECT_TRUE(s.reports.isEmpty());
    EXPECT_EQ(s.controller.startDate(), day(2027, 1, 1));
    EXPECT_EQ(s.controller.endDate(), std::nullopt);
    // Started: an earlier day moves the start silently.
    s.controller.onDateChanged(day(2026, 12, 30));
    EXPECT_TRUE(s.reports.isEmpty());
    EXPECT_EQ(s.controller.startDate(), day(2026, 12, 30));
    // A later day completes from the new start.
    s.controller.onDateChanged(day(2027, 1, 3));
    ASSERT_EQ(s.reports.size(), 1);
    EXPECT_EQ(s.reports[0], DateRange(day(2026, 12, 30), day(2027, 1, 3)));
    // The start tapped twice gives a one-day range, reported on the second tap.
    s.controller.onDateChanged(day(2027, 2, 2));
    s.controller.onDateChanged(day(2027, 2, 2));
    ASSERT_EQ(s.reports.size(), 2);
    EXPECT_EQ(s.reports[1], DateRange(day(2027, 2, 2), day(2027, 2, 2)));
}

TEST(RangePickerController, EmptySelectionReportsTheFirstTapAsOneDay) {
    RangeSelection s(DateRange(day(2027, 1, 1), day(2027, 1, 5)));
    s.controller.onDateRangeChangedExternally(std::nullopt);
    ASSERT_EQ(s.reports.size(), 1);
    EXPECT_EQ(s.reports[0], std::nullopt);
    EXPECT_EQ(s.controller.dateRange(), std::nullopt);
    EXPECT_FALSE(s.controller.dateInSelectedRange(day(2027, 1, 2)));
    s.controller.onDateChanged(day(2027, 3, 4));
    ASSERT_EQ(s.reports.size(), 2);
    EXPECT_EQ(s.reports[1], DateRange(day(2027, 3, 4), day(2027, 3, 4)));
    EXPECT_EQ(s.controller.dateRange(), std::nullopt);  // only the start is set
}

TEST(RangePickerController, LimitsApplyOnlyWhileOnlyTheStartIsSet) {
    const struct {
        int maxDays, minDays;
        QDateTime start, tapped;
        bool selectable;
    } cases[] = {
        {365, 3, day(2027, 1, 10), day(2027, 1, 11), false},
        {365, 3, day(2027, 1, 10), day(2027, 1, 12), true},
        {365, 3, day(2027, 1, 10), day(2027, 1, 10), true},
        {365, 3, day(2027, 1, 10), day(2027, 1, 9), true},
        {365, 1, day(2027, 1, 10), day(2027, 1, 11), true},
        {150, 1, day(2027, 1, 1), day(2027, 5, 30), true},
        {150, 1, day(2027, 1, 1), day(2027, 5, 31), false},
        {31, 3, day(2027, 1, 1), day(2027, 1, 31), true},
        {31, 3, day(2027, 1, 1), day(2027, 2, 1), false},
    };
    for (const auto& c : cases) {
        RangeSelection s(DateRange(day(2020, 1, 1), day(2020, 1, 2)), c.maxDays, c.minDays);
        EXPECT_TRUE(s.controller.dateIsSelectable(c.tapped)) << "complete selections allow all";
        s.controller.onDateChanged(c.start);
        EXPECT_EQ(s.controller.dateIsSelectable(c.tapped), c.selectable)
            << c.start.toString().toStdString() << " -> " << c.tapped.toString().toStdString();
    }
}

TEST(RangePickerController, DayCellsCoverTheMonthWithFlags) {
    framework::Clock::setFixed(day(2027, 2, 14, 10, 30));
    RangeSelection s(DateRange(day(2027, 2, 3, 9, 15), day(2027, 2, 6, 18, 0)));
    const auto cells = s.controller.retrieveDatesForMonth(day(2027, 2, 20));
    ASSERT_EQ(cells.size(), 28);
    EXPECT_EQ(s.controller.retrieveDatesForMonth(day(2028, 2, 1)).size(), 29);
    EXPECT_EQ(cells[0].date, day(2027, 2, 1));
    int today = 0;
    for (const auto& c : cells) today += c.isToday ? 1 : 0;
    EXPECT_EQ(today, 1);
    EXPECT_TRUE(cells[13].isToday);
    EXPECT_TRUE(cells[2].isStart && cells[2].isSelected && cells[2].isInRange);
    EXPECT_TRUE(cells[4].isInRange && !cells[4].isSelected);
    EXPECT_TRUE(cells[5].isEnd && cells[5].isInRange);
    EXPECT_FALSE(cells[6].isInRange);
    EXPECT_FALSE(cells[1].isInRange);
    for (const auto& c : s.controller.retrieveDatesForMonth(day(2027, 3, 1))) {
        EXPECT_FALSE(c.isToday);
    }
    framework::Clock::setFixed(std::nullopt);
    // August 2027 begins on a Sunday, May 2027 on a Saturday.
    EXPECT_EQ(RangePickerController::retrieveDeltaForMonth(day(2027, 8, 15)), 0);
    EXPECT_EQ(RangePickerController::retrieveDeltaForMonth(day(2027, 5, 15)), 6);
}

TEST(RangePickerController, WeekdayNamesAreChineseFromSunday) {
    EXPECT_EQ(widgets::defaultWeekDays(),
              QStringList({"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"}));
}

TEST(CalendarWidgetController, PagesMonthsAndSignalsAfterTheAction) {
    RangeSelection s(DateRange(day(2027, 1, 20), day(2027, 1, 25)));
    CalendarWidgetController calendar(&s.controller, day(2027, 1, 20, 8, 0));
    QSignalSpy updates(&calendar, &CalendarWidgetController::updated);
    EXPECT_EQ(calendar.nextMonth(), day(2027, 2, 1));
    calendar.previous();
    EXPECT_EQ(calendar.currentMonth(), day(2026, 12, 1));
    EXPECT_EQ(calendar.nextMonth(), day(2027, 1, 1));
    EXPECT_EQ(updates.size(), 0) << "signals arrive after the current event";
    QTest::qWait(0);
    EXPECT_EQ(updates.size(), 1);
    calendar.next();
    calendar.next();
    EXPECT_EQ(calendar.currentMonth(), day(2027, 2, 1));
    EXPECT_EQ(calendar.retrieveDatesForMonth().size(), 28);
    EXPECT_EQ(calendar.retrieveDatesForNextMonth().size(), 31);

    QTest::qWait(0);
    updates.clear();
    calendar.setDateRange(DateRange(day(2028, 6, 10), day(2028, 6, 20)));
    EXPECT_EQ(calendar.currentMonth(), day(2028, 6, 10));
    ASSERT_EQ(s.reports.size(), 1);
    QTest::qWait(0);
    EXPECT_EQ(updates.size(), 2);
    calendar.setDateRange(std::nullopt);
    EXPECT_EQ(calendar.currentMonth(), day(2028, 6, 10)) << "none keeps the months shown";
    EXPECT_EQ(s.controller.startDate(), std::nullopt);
    EXPECT_EQ(s.reports.last(), std::nullopt);
}

}  // namespace
