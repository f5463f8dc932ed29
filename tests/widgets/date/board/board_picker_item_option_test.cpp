#include "widgets/date/board/board_picker_item_option.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "support/print_to.h"
#include "widgets/date/local_day.h"

namespace {

using date_test::day;
using widgets::BoardPickerItemOption;
using widgets::DateType;

// Records what a column asks of its wheel and answers with a typed text.
struct RecordingItemState : widgets::BoardPickerItemState {
    void animateTo(int index) override { animatedTo.append(index); }
    void updateState(const QMap<int, int>& map, int index) override {
        shownSize = static_cast<int>(map.size());
        shownIndex = index;
    }
    QString inputText() const override { return text; }
    void setInputText(const QString& t) override { text = t; }
    QList<int> animatedTo;
    int shownSize = -1;
    int shownIndex = -1;
    QString text;
};

TEST(BoardPickerItemOption, ColumnsListTheirValuesWithinTheBounds) {
    const auto years = BoardPickerItemOption::init(DateType::year, day(2024, 5, 10));
    EXPECT_EQ(years.map().size(), 81);
    EXPECT_EQ(years.map().value(0), 1970);
    EXPECT_EQ(years.map().value(80), 2050);
    EXPECT_EQ(years.value(), 2024);
    // Years outside the list select the nearer end.
    EXPECT_EQ(BoardPickerItemOption::year(day(1969, 5, 1)).selectedIndex(), 0);
    EXPECT_EQ(BoardPickerItemOption::year(day(2051, 5, 1)).selectedIndex(), 80);

    const struct {
        QDateTime date;
        int days;
    } months[] = {{day(2024, 2, 3), 29},
                  {day(2023, 2, 3), 28},
                  {day(2024, 4, 3), 30},
                  {day(2024, 12, 3), 31}};
    for (const auto& m : months) {
        EXPECT_EQ(BoardPickerItemOption::init(DateType::day, m.date).map().size(), m.days)
            << m.date.toString().toStdString();
    }
    const auto minutes = widgets::initItemOption(DateType::minute, day(2024, 5, 10, 7, 45));
    EXPECT_EQ(minutes.map().size(), 60);
    EXPECT_EQ(minutes.value(), 45);
    // At the bounds a column starts or ends at the bound's component.
    const auto hours = BoardPickerItemOption::minmaxList(DateType::hour, day(2024, 5, 10, 8),
                                                         day(2024, 5, 10, 6), day(2024, 5, 10, 20));
    EXPECT_EQ(hours.first(), 6);
    EXPECT_EQ(hours.last(), 20);
}

TEST(BoardPickerItemOption, CalcDatePutsTheValueInItsUnit) {
    const QDateTime date(QDate(2023, 1, 31), QTime(10, 15, 45));
    auto days = BoardPickerItemOption::init(DateType::day, date);
    EXPECT_EQ(days.calcDate(date, 28), QDateTime(QDate(2023, 1, 28), QTime(10, 15)));
    auto months = BoardPickerItemOption::init(DateType::month, date);
    months.updateState(2);
    EXPECT_EQ(months.calcDate(date, 28), QDateTime(QDate(2023, 2, 28), QTime(10, 15)));
    EXPECT_EQ(months.calcDate(date), QDateTime(QDate(2023, 3, 3), QTime(10, 15)))
        << "without newDay the 31st rolls over";
    auto hours = BoardPickerItemOption::init(DateType::hour, date);
    hours.updateState(7);
    EXPECT_EQ(hours.calcDate(date, 28), QDateTime(QDate(2023, 1, 31), QTime(7, 15)));
}

TEST(BoardPickerItemOption, ReselectionFollowsTheListAndTellsTheWheel) {
    RecordingItemState wheel;
    auto days = BoardPickerItemOption::init(DateType::day, day(2024, 1, 31));
    days.attach(&wheel);
    ASSERT_EQ(days.selectedIndex(), 30);
    days.updateDayMap(day(2024, 4, 1));  // 30 days: 31 is gone, the last key is taken
    EXPECT_EQ(days.selectedIndex(), 29);
    EXPECT_EQ(days.value(), 30);
    EXPECT_EQ(wheel.shownSize, 30);
    EXPECT_EQ(wheel.shownIndex, 29);
    days.updateState(0);  // below the first value
    EXPECT_EQ(days.selectedIndex(), 0);
    days.changeDate(day(2024, 4, 17));
    EXPECT_EQ(days.selectedIndex(), 16);
    EXPECT_EQ(wheel.animatedTo, QList<int>({16}));
    days.updateList(day(2024, 2, 1));
    EXPECT_EQ(days.value(), 17);
    days.detach(&wheel);
    days.changeDate(day(2024, 4, 3));
    EXPECT_EQ(wheel.animatedTo.size(), 1) << "a detached wheel is left alone";
}

TEST(BoardPickerItemOption, TypedYearsOutsideTheListResetToThisYear) {
    framework::Clock::setFixed(day(2026, 12, 18, 15, 30));
    for (const QString text : {"abc", "", "1969", "2051", "2001"}) {
        RecordingItemState wheel;
        wheel.text = text;
        auto years = BoardPickerItemOption::year(day(2010, 3, 3));
        years.attach(&wheel);
        years.checkInputField();
        if (text == "2001") {
            EXPECT_EQ(years.value(), 2010) << "a listed year changes nothing";
            EXPECT_EQ(wheel.text, "2001");
        } else {
            EXPECT_EQ(years.value(), 2026) << text.toStdString();
            EXPECT_EQ(wheel.text, "2026") << text.toStdString();
        }
    }
    framework::Clock::setFixed(std::nullopt);
}

TEST(BoardPickerItemOption, ExistsMaxDateFollowsTheYearAndMonthColumns) {
    QList<BoardPickerItemOption> columns{
        BoardPickerItemOption::init(DateType::year, day(2024, 2, 10)),
        BoardPickerItemOption::init(DateType::month, day(2024, 2, 10)),
        BoardPickerItemOption::init(DateType::day, day(2024, 2, 10)),
        BoardPickerItemOption::init(DateType::hour, day(2024, 2, 10)),
    };
    EXPECT_EQ(widgets::getExistsMaxDate(columns, columns[0], 2023), 28);
    EXPECT_EQ(widgets::getExistsMaxDate(columns, columns[1], 12), 31);
    EXPECT_EQ(widgets::getExistsMaxDate(columns, columns[1], 4), 30);
    EXPECT_EQ(widgets::getExistsMaxDate(columns, columns[2], 5), std::nullopt);
    EXPECT_EQ(widgets::getExistsMaxDate(columns, columns[3], 5), std::nullopt);
}

}  // namespace
