#include "client/features/export/user/user_data_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "framework/core/clock.h"
#include "support/print_to.h"

namespace {

class UserDataControllerTest : public testing::Test {
protected:
    void SetUp() override { framework::Clock::setFixed(now); }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
    const QDateTime now{QDate(2026, 5, 20), QTime(14, 30)};
};

TEST_F(UserDataControllerTest, StartsSevenDaysBackUnrounded) {
    client::UserDataController controller;
    EXPECT_EQ(controller.startDate(), now.addDays(-7));
    EXPECT_EQ(controller.endDate(), now);
}

TEST_F(UserDataControllerTest, ArrowsShiftByWholeDaysAndForwardStopsAtToday) {
    const QDateTime day{QDate(2026, 5, 1), QTime(10, 0)};
    const struct {
        const char* name;
        QDateTime start, end;
        bool forward;
        bool notified;
        QDateTime newStart, newEnd;
    } cases[] = {
        {"back by the span", day, day.addDays(3), false, true, day.addDays(-3), day},
        {"forward in the past", day, day.addDays(3), true, true, day.addDays(3), day.addDays(6)},
        {"forward while ending today", day, now, true, false, day, now},
        {"a span under a day stays", day, day.addSecs(3600), false, true, day, day.addSecs(3600)},
        {"ending at midnight may move", day, now.date().startOfDay(), true, true, day.addDays(18),
         now.date().startOfDay().addDays(18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client::UserDataController controller;
        controller.setDate(c.start, c.end);
        QSignalSpy changed(&controller, &client::UserDataController::changed);
        controller.changeDateRange(c.forward);
        EXPECT_EQ(changed.size(), c.notified ? 1 : 0);
        EXPECT_EQ(controller.startDate(), c.newStart);
        EXPECT_EQ(controller.endDate(), c.newEnd);
    }
}

}  // namespace
