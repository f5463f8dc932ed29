#include "framework/platform/date_picker_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QColor>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "support/run_task.h"

namespace {

// The foreground of the shown month's cell that displays `day`.
QColor dayColour(const QCalendarWidget& calendar, int day) {
    auto* view = calendar.findChild<QAbstractItemView*>();
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (cell.data(Qt::DisplayRole).toInt() == day)
                return cell.data(Qt::ForegroundRole).value<QBrush>().color();
        }
    return {};
}

// Days past the last selectable one (and before the first) look unlike the days that can be
// picked; May 2024 shows the 10th and the 20th once each.
TEST(DatePickerDialogTest, DaysOutsideTheRangeLookUnselectable) {
    framework::DatePickerDialog dialog(QDate(2024, 5, 15), QDate(2020, 1, 1), QDate(2024, 5, 15));
    dialog.show();
    const QColor selectable = dayColour(*dialog.calendar(), 10);
    const QColor future = dayColour(*dialog.calendar(), 20);
    ASSERT_TRUE(selectable.isValid() && future.isValid());
    EXPECT_NE(future, selectable);

    framework::DatePickerDialog early(QDate(2020, 1, 5), QDate(2020, 1, 20), QDate(2024, 5, 15));
    early.show();
    EXPECT_NE(dayColour(*early.calendar(), 10), dayColour(*early.calendar(), 25));
}

// The days of the month before that the page shows are greyed too: here they all come before
// the first selectable day, and black would make them look as if they could be picked.
TEST(DatePickerDialogTest, TheLastMonthsDaysOnThePageLookUnselectable) {
    framework::DatePickerDialog dialog(QDate(2027, 1, 2), QDate(2027, 1, 2), QDate(2027, 12, 31));
    dialog.show();
    // January 2027 starts on a Friday: its first week shows 28 December, whichever day starts
    // the week.
    const QColor december = dayColour(*dialog.calendar(), 28);
    const QColor selectable = dayColour(*dialog.calendar(), 12);
    ASSERT_TRUE(december.isValid() && selectable.isValid());
    EXPECT_NE(december, selectable);
    EXPECT_EQ(december, dayColour(*dialog.calendar(), 1)) << "as the 1st, which cannot be picked";
}

// The range is chosen from the keyboard as by taps: the arrows move, Enter or Space taps the day.
TEST(CalendarRangePickerDialogTest, TheKeyboardTapsTheDaysOfTheRange) {
    const struct {
        const char* name;
        Qt::Key tap;
    } cases[] = {{"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        framework::CalendarRangePickerDialog dialog(
            framework::CalendarRangePickerDialog::Range{QDate(2024, 5, 10), QDate(2024, 5, 10)},
            QDate(2024, 1, 1), QDate(2024, 12, 31));
        dialog.show();
        auto* days = dialog.calendar()->findChild<QAbstractItemView*>();
        ASSERT_NE(days, nullptr);
        days->setFocus();
        QTest::keyClick(days, c.tap);  // a third tap: a new range starts on the 10th
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Right);
        EXPECT_FALSE(dialog.confirmButton()->isEnabled());
        QTest::keyClick(days, c.tap);
        ASSERT_TRUE(dialog.range().has_value());
        EXPECT_EQ(*dialog.range(), framework::CalendarRangePickerDialog::Range(QDate(2024, 5, 10),
                                                                               QDate(2024, 5, 12)));
        EXPECT_TRUE(dialog.confirmButton()->isEnabled());
        EXPECT_TRUE(dialog.isVisible());  // the tap chose a day and pressed no button
    }
}

QCoro::Task<> pickInto(QWidget* window, std::optional<std::optional<QDate>>* answer) {
    *answer = co_await framework::DatePickerDialog::pick(window, QDate(2024, 5, 10),
                                                         QDate(2024, 1, 1), QDate(2024, 12, 31));
}

// Over a shown window the picker is a layer of it, not a window of its own: "确定" answers the
// chosen day, and Escape or a press beside the calendar dismisses it with none.
TEST(DatePickerDialogTest, OverAShownWindowItIsALayerThatAnswersTheChosenDayOrIsDismissed) {
    const struct {
        const char* name;
        std::function<void(framework::DatePickerDialog*)> end;
        std::optional<QDate> answer;
    } cases[] = {
        {"确定",
         [](framework::DatePickerDialog* d) {
             d->calendar()->setSelectedDate(QDate(2024, 5, 20));
             QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
         },
         QDate(2024, 5, 20)},
        {"Escape",
         [](framework::DatePickerDialog*) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         },
         std::nullopt},
        {"a press beside",
         [](framework::DatePickerDialog* d) {
             QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(2, 2));
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(1280, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        std::optional<std::optional<QDate>> answer;
        QCoro::Task<> picking = pickInto(&window, &answer);
        auto* dialog = window.findChild<framework::DatePickerDialog*>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(testing_support::waitUntil([&] { return dialog->isVisible(); }));
        EXPECT_FALSE(dialog->isWindow());
        EXPECT_EQ(dialog->geometry(), window.rect());
        EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << "the focus is inside";
        c.end(dialog);
        testing_support::runTask(std::move(picking));
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.answer);
    }
}

}  // namespace
