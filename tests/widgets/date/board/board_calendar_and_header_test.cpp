#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "framework/core/clock.h"
#include "support/print_to.h"
#include "widgets/date/board/board_date_time_header.h"
#include "widgets/date/board/date_time_util.h"
#include "widgets/date/board/single_calendar_widget.h"
#include "widgets/date/local_day.h"

namespace {

using date_test::day;
using widgets::SingleCalendarWidget;

// A 400 x 420 calendar over a date state, with what it reported.
struct CalendarFixture {
    explicit CalendarFixture(QDateTime value,
                             QDateTime min = widgets::DateTimeUtil::defaultMinDate(),
                             QDateTime max = widgets::DateTimeUtil::defaultMaxDate())
        : state(value) {
        calendar = std::make_unique<SingleCalendarWidget>(widgets::SingleCalendarConfig{
            .decorationColor = Qt::white,
            .textColor = Qt::black,
            .activeColor = Qt::blue,
            .minimumDate = min,
            .maximumDate = max,
            .dateState = &state,
            .onChange = [this](const QDateTime& d) { reports.append(d); }});
        calendar->resize(400, 420);
        calendar->show();
    }
    void tap(int d) {
        QTest::mouseClick(calendar.get(), Qt::LeftButton, {}, calendar->dayRect(d).center());
    }
    widgets::BoardDateState state;
    std::unique_ptr<SingleCalendarWidget> calendar;
    QList<QDateTime> reports;
};

TEST(SingleCalendarWidget, PagesSpanTheBoundsAndNamesAreChinese) {
    CalendarFixture f(day(2024, 5, 10, 15, 30));
    EXPECT_EQ(f.calendar->pageCount(), 972);
    EXPECT_EQ(f.calendar->initialPage(),
              SingleCalendarWidget::diffYMD(day(1970, 1, 1), day(2024, 5, 1)));
    EXPECT_EQ(f.calendar->monthOfPage(0), day(1970, 1, 1));
    EXPECT_EQ(f.calendar->monthOfPage(971), day(2050, 12, 1));
    EXPECT_EQ(f.calendar->title(0), "一月");
    EXPECT_EQ(f.calendar->yearTitle(0), "1970年");
    EXPECT_EQ(f.calendar->title(971), "十二月");
    EXPECT_EQ(SingleCalendarWidget::weekdayNames(),
              QStringList({"周日", "周一", "周二", "周三", "周四", "周五", "周六"}));
    EXPECT_EQ(f.calendar->textColor(7, false), QColor(Qt::red));
    EXPECT_EQ(f.calendar->textColor(6, false), QColor(Qt::blue));
    EXPECT_EQ(f.calendar->textColor(7, true).alphaF(), 0.4f);

    CalendarFixture first(day(1969, 5, 1));
    EXPECT_EQ(first.calendar->currentPage(), 0) << "outside the bounds: the nearest page";
    EXPECT_FALSE(first.calendar->backButton()->isEnabled());
    EXPECT_TRUE(first.calendar->forwardButton()->isEnabled());
    CalendarFixture last(day(2051, 5, 1));
    EXPECT_EQ(last.calendar->currentPage(), 971);
    EXPECT_FALSE(last.calendar->forwardButton()->isEnabled());
}

TEST(SingleCalendarWidget, ATapKeepsTheCurrentHourAndMinute) {
    CalendarFixture f(QDateTime(QDate(2024, 5, 10), QTime(15, 30, 45)));
    f.state.setValue(QDateTime(QDate(2024, 5, 10), QTime(15, 45)));  // the wheels moved
    QTest::qWait(400);
    f.tap(5);
    ASSERT_EQ(f.reports.size(), 1);
    EXPECT_EQ(f.reports[0], QDateTime(QDate(2024, 5, 5), QTime(15, 45)));
    EXPECT_EQ(f.calendar->selectedDate().date(), QDate(2024, 5, 5));
}

TEST(SingleCalendarWidget, OnlyTheSelectedDayIsFilled) {
    CalendarFixture f(day(2024, 5, 10));
    const QImage image = f.calendar->grab().toImage();
    const QRect selected = f.calendar->dayRect(10);
    EXPECT_EQ(image.pixelColor(selected.center() + QPoint(0, -12)), QColor(Qt::blue));
    // An unselected day shows what lies behind the calendar, like the blank before the 1st.
    const QColor behind = image.pixelColor(f.calendar->dayRect(1).topLeft() - QPoint(20, -20));
    for (int d : {9, 11, 20}) {
        EXPECT_EQ(image.pixelColor(f.calendar->dayRect(d).topLeft() + QPoint(3, 3)), behind) << d;
    }
}

TEST(SingleCalendarWidget, DaysBeforeTheMinimumCannotBeTapped) {
    CalendarFixture f(day(2024, 6, 15), day(2024, 6, 10), day(2024, 8, 20));
    EXPECT_EQ(f.calendar->pageCount(), 3);
    f.tap(9);
    EXPECT_TRUE(f.reports.isEmpty());
    EXPECT_TRUE(f.calendar->isDisabled(QDate(2024, 6, 9)));
    EXPECT_FALSE(f.calendar->isDisabled(QDate(2024, 6, 10)));
    EXPECT_TRUE(f.calendar->isDisabled(QDate(2024, 8, 21)));
    f.tap(10);
    EXPECT_EQ(f.reports.size(), 1);
    // June 2024 begins on a Saturday: six blanks.
    EXPECT_EQ(f.calendar->dayRect(1).x(), 6 * (400 / 7));
}

TEST(SingleCalendarWidget, FollowsTheDateStateAndTurnsWithTheArrows) {
    CalendarFixture f(day(2024, 5, 10));
    const int start = f.calendar->currentPage();
    f.state.setValue(day(2024, 8, 3));
    EXPECT_TRUE(f.calendar->isTurning());
    EXPECT_EQ(f.calendar->currentPage(), start + 3);
    EXPECT_EQ(f.calendar->selectedDate(), day(2024, 8, 3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.calendar->isTurning(); }, 2000));
    f.calendar->backButton()->click();
    EXPECT_EQ(f.calendar->currentPage(), start + 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.calendar->isTurning(); }, 2000));
    // September 2024 begins on a Sunday: no blank.
    f.calendar->forwardButton()->click();
    f.calendar->forwardButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.calendar->isTurning(); }, 2000));
    EXPECT_EQ(f.calendar->dayRect(1).x(), 0);
}

using widgets::BoardDateTimeHeader;
using widgets::DateTimePickerType;

// A header over a date state with the clock at 18 December 2026 15:30:20.
struct HeaderFixture {
    HeaderFixture(DateTimePickerType type, bool wide) : state(now) {
        header = std::make_unique<BoardDateTimeHeader>(widgets::BoardDateTimeHeaderConfig{
            .wide = wide,
            .dateState = &state,
            .pickerType = type,
            .onCalendar = [this] { ++calendars; },
            .onChangeDate = [this](const QDateTime& d) { dates.append(d); },
            .onChangeTime = [this](const QDateTime& d) { times.append(d); },
            .onClose = [this] { ++closes; },
            .backgroundColor = Qt::white,
            .foregroundColor = Qt::white,
            .textColor = Qt::black,
            .activeColor = Qt::blue,
            .minimumDate = widgets::DateTimeUtil::defaultMinDate(),
            .maximumDate = widgets::DateTimeUtil::defaultMaxDate()});
    }
    const QDateTime now{QDate(2026, 12, 18), QTime(15, 30, 20)};
    struct FixClock {
        explicit FixClock(const QDateTime& t) { framework::Clock::setFixed(t); }
        ~FixClock() { framework::Clock::setFixed(std::nullopt); }
    } clock{now};
    widgets::BoardDateState state;
    std::unique_ptr<BoardDateTimeHeader> header;
    QList<QDateTime> dates, times;
    int calendars = 0, closes = 0;
};

TEST(BoardDateTimeHeader, DayButtonsShowAndSetTodayOrTomorrow) {
    HeaderFixture f(DateTimePickerType::date, false);
    ASSERT_NE(f.header->todayButton(), nullptr);
    ASSERT_NE(f.header->tomorrowButton(), nullptr);
    EXPECT_EQ(f.header->nowButton(), nullptr);
    EXPECT_EQ(f.header->todayButton()->text(), "今天");
    EXPECT_TRUE(f.header->isToday());
    EXPECT_TRUE(f.header->todayButton()->property("selected").toBool());
    EXPECT_FALSE(f.header->tomorrowButton()->property("selected").toBool());
    f.header->tomorrowButton()->click();
    EXPECT_EQ(f.dates, QList<QDateTime>({QDateTime(QDate(2026, 12, 19), QTime(15, 30, 20))}));
    f.state.setValue(f.dates[0]);
    EXPECT_TRUE(f.header->isTomorrow());
    EXPECT_FALSE(f.header->isToday());
    EXPECT_TRUE(f.header->tomorrowButton()->property("selected").toBool());
    f.header->confirmButton()->click();
    EXPECT_EQ(f.header->confirmButton()->text(), "确认");
    EXPECT_EQ(f.closes, 1);
}

TEST(BoardDateTimeHeader, TheToggleTurnsAndIsLeftOutWhenWide) {
    HeaderFixture standard(DateTimePickerType::datetime, false);
    ASSERT_NE(standard.header->calendarToggle(), nullptr);
    EXPECT_EQ(standard.header->calendarToggle()->property("iconName"), "calendar_month");
    standard.header->setCalendarAnimation(0.75);
    EXPECT_EQ(standard.header->calendarToggle()->property("iconName"), "view_day");
    standard.header->calendarToggle()->click();
    EXPECT_EQ(standard.calendars, 1);
    EXPECT_EQ(standard.header->height(), 20 + 52);
    HeaderFixture wide(DateTimePickerType::datetime, true);
    EXPECT_EQ(wide.header->calendarToggle(), nullptr);
    EXPECT_EQ(wide.header->height(), 20 + 64);
}

TEST(BoardDateTimeHeader, TimePickersOfferNow) {
    HeaderFixture f(DateTimePickerType::time, true);
    EXPECT_EQ(f.header->todayButton(), nullptr);
    ASSERT_NE(f.header->nowButton(), nullptr);
    EXPECT_EQ(f.header->nowButton()->text(), "现在");
    f.header->nowButton()->click();
    EXPECT_EQ(f.times, QList<QDateTime>({f.now}));
}

}  // namespace
