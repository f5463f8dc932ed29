#include "widgets/date/date_range_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "framework/core/clock.h"
#include "support/print_to.h"

namespace {

using widgets::DateRangeController;

constexpr qint64 hourMs = 3'600'000;
constexpr qint64 dayMs = 24 * hourMs;

// The clock fixed at 18 December 2026, 15:30 local time.
class DateRangeControllerTest : public ::testing::Test {
protected:
    void SetUp() override { framework::Clock::setFixed(now); }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
    const QDateTime now{QDate(2026, 12, 18), QTime(15, 30)};
    const QDateTime today{QDate(2026, 12, 18), QTime(0, 0)};
};

TEST_F(DateRangeControllerTest, StartsBackFromNowAndShiftsByItsSpan) {
    DateRangeController controller;
    EXPECT_EQ(controller.startDate(), now.addMSecs(-7 * dayMs));
    EXPECT_EQ(controller.endDate(), now);
    EXPECT_EQ(DateRangeController(14).startDate(), now.addMSecs(-14 * dayMs));
    QSignalSpy changed(&controller, &DateRangeController::changed);

    controller.changeDateRange(true);
    EXPECT_EQ(changed.size(), 0) << "the span ends after today's 00:00";
    EXPECT_EQ(controller.endDate(), now);

    controller.changeDateRange(false);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(controller.startDate(), now.addMSecs(-14 * dayMs));
    EXPECT_EQ(controller.endDate(), now.addMSecs(-7 * dayMs));

    controller.changeDateRange(true);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(controller.startDate(), now.addMSecs(-7 * dayMs));
    EXPECT_EQ(controller.endDate(), now);
}

TEST_F(DateRangeControllerTest, ShiftsOfPickedSpans) {
    const struct {
        const char* what;
        QDateTime start, end;
        bool forward;
        QDateTime newStart, newEnd;
        int notifications;
    } cases[] = {
        // Two days ending at today's 00:00 move once into the future.
        {"forward to the future", today.addDays(-2), today, true, today, today.addDays(2), 1},
        {"forward refused", today, today.addDays(2), true, today, today.addDays(2), 0},
        // A span within one day moves by a day rather than not at all.
        {"one day back", today.addDays(-3), today.addDays(-3), false, today.addDays(-4),
         today.addDays(-4), 1},
        {"one day forward", today.addDays(-3), today.addDays(-3), true, today.addDays(-2),
         today.addDays(-2), 1},
        {"one day ending today", today, today, true, today.addDays(1), today.addDays(1), 1},
        // Elapsed time truncated to whole days: 2 days 23 hours moves by 2 days.
        {"truncated span", today.addDays(-10), today.addDays(-10).addMSecs(71 * hourMs), false,
         today.addDays(-12), today.addDays(-10).addMSecs(23 * hourMs), 1},
    };
    for (const auto& c : cases) {
        DateRangeController controller;
        controller.setDate(c.start, c.end);
        QSignalSpy changed(&controller, &DateRangeController::changed);
        controller.changeDateRange(c.forward);
        EXPECT_EQ(controller.startDate(), c.newStart) << c.what;
        EXPECT_EQ(controller.endDate(), c.newEnd) << c.what;
        EXPECT_EQ(changed.size(), c.notifications) << c.what;
    }
}

TEST_F(DateRangeControllerTest, SetDateKeepsTheEndsAndAlwaysNotifies) {
    DateRangeController controller;
    QStringList order;
    QObject::connect(&controller, &DateRangeController::changed, [&] { order << "first"; });
    QObject::connect(&controller, &DateRangeController::changed, [&] { order << "second"; });
    controller.setDate(today, today.addDays(-3));
    EXPECT_EQ(controller.startDate(), today);
    EXPECT_EQ(controller.endDate(), today.addDays(-3));
    controller.setDate(today, today.addDays(-3));
    EXPECT_EQ(order, QStringList({"first", "second", "first", "second"}));
}

}  // namespace
