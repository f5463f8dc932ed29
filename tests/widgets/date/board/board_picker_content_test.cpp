#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "framework/widgets/keyboard_inset.h"
#include "support/print_to.h"
#include "widgets/date/board/board_date_time_content_state.h"
#include "widgets/date/board/board_date_time_header.h"
#include "widgets/date/board/during_calendar_widget.h"
#include "widgets/date/board/item_widget.h"
#include "widgets/date/board/picker_calendar_widget.h"
#include "widgets/date/board/single_board_date_time_content.h"
#include "widgets/date/board/single_calendar_widget.h"
#include "widgets/date/local_day.h"

namespace {

using date_test::day;
using widgets::BoardDatetimeContentState;
using widgets::BoardPickerItemOption;
using widgets::DateTimePickerType;
using widgets::DateType;

// A state without widgets, with what it reported.
struct StateFixture {
    StateFixture(DateTimePickerType type, QDateTime initial)
        : state(type, initial,
                {.onClose = [this] { events.append("close"); },
                 .onCloseUnchanged =
                     [this](const QDateTime& d, const widgets::BoardDateTimeCommonResult*) {
                         events.append("unchanged " + d.toString("yyyy-MM-dd HH:mm:ss"));
                     },
                 .onChange = [this](const QDateTime& d) { changes.append(d); },
                 .onResult = [this](const widgets::BoardDateTimeCommonResult&) { ++results; }}) {}
    BoardPickerItemOption& column(DateType type) {
        for (BoardPickerItemOption& c : state.items())
            if (c.type() == type) return c;
        throw std::logic_error("no such column");
    }
    void wheel(DateType type, int value) {
        BoardPickerItemOption& c = column(type);
        state.onChangeByPicker(c, *c.getIndexFromValue(value));
    }
    BoardDatetimeContentState state;
    QStringList events;
    QList<QDateTime> changes;
    int results = 0;
};

TEST(BoardDatetimeContentState, WheelsKeepTheDayInsideTheMonthAndZeroTheSeconds) {
    struct Case {
        QDateTime from;
        DateType column;
        int value;
        QDateTime expected;
        int days;
    };
    for (const Case& c : {
             Case{QDateTime(QDate(2023, 1, 31), QTime(10, 15, 45)), DateType::month, 2,
                  day(2023, 2, 28, 10, 15), 28},
             Case{day(2023, 1, 31, 10, 15), DateType::month, 4, day(2023, 4, 30, 10, 15), 30},
             Case{day(2024, 2, 29, 8, 0), DateType::year, 2023, day(2023, 2, 28, 8, 0), 28},
             Case{QDateTime(QDate(2024, 5, 10), QTime(7, 45, 30)), DateType::hour, 9,
                  day(2024, 5, 10, 9, 45), 31},
         }) {
        SCOPED_TRACE(c.expected.toString(Qt::ISODate).toStdString());
        StateFixture f(DateTimePickerType::datetime, c.from);
        f.wheel(c.column, c.value);
        EXPECT_EQ(f.state.currentDate(), c.expected);
        EXPECT_EQ(f.column(DateType::day).map().size(), c.days);
        EXPECT_EQ(f.column(DateType::day).value(), c.expected.date().day());
        EXPECT_EQ(f.changes, QList<QDateTime>({c.expected}));
        EXPECT_EQ(f.results, 1);
    }
}

TEST(BoardDatetimeContentState, TheCalendarMovesTheWheelsAndTheModeKeepsItsColumns) {
    StateFixture f(DateTimePickerType::datetime, day(2024, 2, 10, 15, 30));
    f.state.changeDate(day(2024, 3, 31, 15, 30));
    EXPECT_EQ(f.state.currentDate(), day(2024, 3, 31, 15, 30));
    EXPECT_EQ(f.column(DateType::month).value(), 3);
    EXPECT_EQ(f.column(DateType::day).value(), 31);

    StateFixture time(DateTimePickerType::time, day(2024, 5, 10, 7, 45));
    ASSERT_EQ(time.state.items().size(), 2);
    time.wheel(DateType::minute, 5);
    EXPECT_EQ(time.state.currentDate(), day(2024, 5, 10, 7, 5)) << "the date stays";
    StateFixture date(DateTimePickerType::date, day(2024, 5, 10, 7, 45));
    ASSERT_EQ(date.state.items().size(), 3);
    date.wheel(DateType::day, 12);
    EXPECT_EQ(date.state.currentDate(), day(2024, 5, 12, 7, 45)) << "the time stays";
}

TEST(BoardDatetimeContentState, ConfirmReportsTheInitialValueOnlyWhenNothingChanged) {
    const QDateTime initial(QDate(2024, 5, 10), QTime(7, 45, 30, 120));
    StateFixture untouched(DateTimePickerType::date, initial);
    untouched.state.setNewValue(initial);  // the same value notifies nobody
    EXPECT_TRUE(untouched.changes.isEmpty());
    EXPECT_FALSE(untouched.state.changed());
    untouched.state.close();
    EXPECT_EQ(untouched.events, QStringList({"unchanged 2024-05-10 07:45:30", "close"}));

    StateFixture changed(DateTimePickerType::date, initial);
    changed.wheel(DateType::day, 11);
    EXPECT_TRUE(changed.state.changed());
    changed.state.close();
    EXPECT_EQ(changed.events, QStringList({"close"}));
}

TEST(BoardDatetimeContentState, KeyboardRatioAndTheCalendarToggle) {
    StateFixture f(DateTimePickerType::date, day(2024, 5, 10));
    for (auto [inset, ratio] : {std::pair(0.0, 1.0), std::pair(86.0, 0.5), std::pair(172.0, 0.0),
                                std::pair(300.0, 0.0)}) {
        f.state.setKeyboardHeight(inset);
        EXPECT_DOUBLE_EQ(f.state.keyboardHeightRatio(), ratio) << inset;
    }
    EXPECT_FALSE(BoardDatetimeContentState::isWide(799.9));
    EXPECT_TRUE(BoardDatetimeContentState::isWide(800));

    f.state.onCalendar();
    QTest::qWait(100);
    const double midway = f.state.calendarValue();
    EXPECT_GT(midway, 0);
    f.state.onCalendar();  // pressed again while it runs: nothing
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.state.calendarValue() == 1; }, 2000));
    f.state.onCalendar();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.state.calendarValue() == 0; }, 2000));
}

// A content at a width in a shown window, the keyboard inset set for the test.
struct ContentFixture {
    ContentFixture(DateTimePickerType type, int width, int inset = 0) {
        framework::KeyboardInset::instance().setOverride(inset);
        content = new widgets::SingleBoardDateTimeContent(
            {.pickerType = type,
             .initialDate = day(2024, 5, 10, 15, 30),
             .callbacks = {.onClose = [this] { ++closes; }}},
            &window);
        window.resize(width, 700);
        content->setGeometry(0, 0, width, content->heightForWidth(width));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~ContentFixture() { framework::KeyboardInset::instance().setOverride(std::nullopt); }
    widgets::PickerCalendarWidget* body() const { return content->body(); }
    QWidget window;
    widgets::SingleBoardDateTimeContent* content;
    int closes = 0;
};

TEST(PickerCalendarBodies, WidthKeyboardAndSwitchSetTheLayout) {
    struct Case {
        DateTimePickerType type;
        int width;
        int inset;
        bool wide;
        int height;
        int menu;
    };
    for (const Case& c : {
             Case{DateTimePickerType::datetime, 1280, 0, true, 476, 0},
             Case{DateTimePickerType::datetime, 800, 86, true, 390, 24},
             Case{DateTimePickerType::datetime, 800, 172, true, 304, 48},
             Case{DateTimePickerType::time, 1280, 0, true, 412, 0},
             Case{DateTimePickerType::datetime, 799, 0, false, 372, 0},
             Case{DateTimePickerType::datetime, 799, 172, false, 248, 48},
         }) {
        SCOPED_TRACE(testing::Message() << c.width << " inset " << c.inset);
        ContentFixture f(c.type, c.width, c.inset);
        EXPECT_EQ(f.content->isWide(), c.wide);
        EXPECT_EQ(f.content->heightForWidth(c.width), c.height);
        EXPECT_EQ(f.body()->bodyHeight(), c.height);
        EXPECT_DOUBLE_EQ(f.body()->keyboardMenuHeight(), c.menu);
        if (auto* wide = qobject_cast<widgets::PickerCalendarWideWidget*>(f.body())) {
            EXPECT_EQ(wide->calendarPanel() != nullptr, c.type != DateTimePickerType::time);
            if (wide->cover()) {
                EXPECT_EQ(wide->cover()->isVisible(), c.inset > 86);
            }
        }
    }
}

TEST(PickerCalendarBodies, TheStandardBodyCrossFadesTheCalendarAndTheWheels) {
    ContentFixture f(DateTimePickerType::date, 600);
    auto* body = qobject_cast<widgets::PickerCalendarStandardWidget*>(f.body());
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->pickerLayer()->isVisible());
    EXPECT_FALSE(body->calendarLayer()->isVisible());
    ASSERT_NE(f.content->header()->calendarToggle(), nullptr);
    f.content->header()->calendarToggle()->click();
    QTest::qWait(150);
    EXPECT_TRUE(body->pickerLayer()->isVisible());
    EXPECT_TRUE(body->calendarLayer()->isVisible());
    EXPECT_DOUBLE_EQ(body->pickerOpacity() + body->calendarOpacity(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.content->state()->calendarValue() == 1; }, 2000));
    EXPECT_FALSE(body->pickerLayer()->isVisible());
    EXPECT_EQ(f.content->heightForWidth(600), 592);
}

TEST(PickerCalendarBodies, FocusMovesBetweenColumnsAndTheCoverClosesTheKeyboard) {
    ContentFixture f(DateTimePickerType::datetime, 1280, 172);
    const auto& wheels = f.body()->wheels();
    ASSERT_EQ(wheels.size(), 5);
    f.body()->moveFocus(true);  // no column has the focus
    EXPECT_FALSE(wheels[1]->hasColumnFocus());
    wheels.last()->focusField();
    f.body()->moveFocus(true);
    EXPECT_TRUE(wheels.last()->hasColumnFocus()) << "nothing after the last";
    wheels.first()->focusField();
    f.body()->moveFocus(false);
    EXPECT_TRUE(wheels.first()->hasColumnFocus()) << "nothing before the first";
    QTest::keyClick(wheels.first()->textField(), Qt::Key_Tab);
    EXPECT_TRUE(wheels[1]->textField()->hasFocus()) << "Tab opens the next column's field";
    QTest::keyClick(wheels[1]->textField(), Qt::Key_Backtab);
    EXPECT_TRUE(wheels[0]->textField()->hasFocus());

    auto* wide = qobject_cast<widgets::PickerCalendarWideWidget*>(f.body());
    ASSERT_TRUE(wide->cover()->isVisible());
    QTest::mouseClick(wide->cover(), Qt::LeftButton, {}, wide->cover()->rect().center());
    EXPECT_FALSE(wheels[0]->hasColumnFocus());
}

}  // namespace
