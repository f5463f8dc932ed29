#include "framework/platform/date_picker_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QColor>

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

}  // namespace
