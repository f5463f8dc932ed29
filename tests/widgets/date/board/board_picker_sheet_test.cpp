#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "framework/core/clock.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "framework/widgets/keyboard_inset.h"
#include "framework/widgets/preview.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "widgets/date/board/board_date_time_header.h"
#include "widgets/date/board/item_widget.h"
#include "widgets/date/board/picker_calendar_widget.h"
#include "widgets/date/board/show_board_date_time_picker.h"
#include "widgets/date/board/single_board_date_time_content.h"
#include "widgets/date/local_day.h"

namespace {

using date_test::day;
using framework::BottomSheetOverlay;
using widgets::DateTimePickerType;
using Result = std::optional<QDateTime>;

// A window of the application's size (or narrower) and the picker opened over it.
struct SheetFixture {
    explicit SheetFixture(int width = 1280, int inset = 0) {
        framework::KeyboardInset::instance().setOverride(inset);
        window.resize(width, 800);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~SheetFixture() { framework::KeyboardInset::instance().setOverride(std::nullopt); }
    BottomSheetOverlay* sheet() const { return window.findChild<BottomSheetOverlay*>(); }
    widgets::SingleBoardDateTimeContent* content() const {
        return window.findChild<widgets::SingleBoardDateTimeContent*>();
    }
    // Waits until the sheet stands at its height.
    void settle() const {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return sheet() && std::abs(sheet()->sheet()->height() -
                                           sheet()->share() * window.height()) < 1.0;
            },
            2000));
        QApplication::processEvents();
    }
    void confirm() const { content()->header()->confirmButton()->click(); }
    void shot(const QString& name) { testing_support::saveShot(&window, name); }
    QWidget window;
};

TEST(BoardPickerSheet, OpensFullWidthWithTheBodyOfItsWidthAndConfirmReturnsTheValue) {
    const QDateTime initial(QDate(2024, 5, 10), QTime(7, 45, 30, 120));
    for (auto [width, wide] :
         {std::pair(1280, true), std::pair(800, true), std::pair(799, false)}) {
        SCOPED_TRACE(width);
        SheetFixture f(width);
        auto task =
            widgets::showBoardDateTimePicker(&f.window, DateTimePickerType::datetime, initial);
        f.settle();
        ASSERT_NE(f.sheet(), nullptr);
        EXPECT_EQ(f.content()->isWide(), wide);
        EXPECT_EQ(f.sheet()->sheet()->width(), width);
        EXPECT_EQ(f.sheet()->sheet()->height(), (wide ? 476 : 372) + 24) << "body and handle";
        EXPECT_EQ(f.sheet()->behaviour().topRadius, 24);
        f.shot(QStringLiteral("board_picker_sheet_%1").arg(width));
        f.confirm();
        EXPECT_EQ(testing_support::runTask(std::move(task)), Result(initial))
            << "unchanged: seconds and milliseconds kept";
    }
}

TEST(BoardPickerSheet, WheelChangesKeepTheOtherPartAndTheNowPickerOpensAtNow) {
    const QDateTime now(QDate(2026, 12, 18), QTime(15, 30, 20, 500));
    framework::Clock::setFixed(now);
    {
        SheetFixture f;
        auto task = widgets::showBoardDateTimePickerForDateTime(&f.window);
        f.settle();
        f.confirm();
        EXPECT_EQ(testing_support::runTask(std::move(task)), Result(now));
    }
    struct Case {
        DateTimePickerType type;
        int column;  // the wheel turned one row down
        QDateTime expected;
    };
    const QDateTime initial(QDate(2024, 5, 10), QTime(7, 45, 30));
    for (const Case& c : {Case{DateTimePickerType::date, 2, day(2024, 5, 11, 7, 45)},
                          Case{DateTimePickerType::time, 1, day(2024, 5, 10, 7, 46)}}) {
        SheetFixture f;
        auto task = c.type == DateTimePickerType::date
                        ? widgets::showBoardDateTimePickerForDate(&f.window, initial)
                        : widgets::showBoardDateTimePickerForTime(&f.window, initial);
        f.settle();
        widgets::ItemWidget* wheel = f.content()->body()->wheels()[c.column];
        QWheelEvent notch(QPointF(wheel->rect().center()), wheel->mapToGlobal(QPointF()), QPoint(),
                          QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(wheel, &notch);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !wheel->isAnimating(); }, 2000));
        f.confirm();
        EXPECT_EQ(testing_support::runTask(std::move(task)), Result(c.expected));
    }
    framework::Clock::setFixed(std::nullopt);
}

TEST(BoardPickerSheet, DismissalFollowsItsFlags) {
    enum Action { scrim, escape, drag, closeWindow };
    struct Case {
        bool dismissible;
        bool draggable;
        Action action;
        bool ends;
    };
    for (const Case& c : {Case{true, true, scrim, true}, Case{true, true, escape, true},
                          Case{true, true, drag, true}, Case{false, false, scrim, false},
                          Case{false, false, escape, false}, Case{false, false, drag, false},
                          Case{false, false, closeWindow, true}}) {
        SCOPED_TRACE(testing::Message() << c.dismissible << " action " << c.action);
        SheetFixture f;
        const QDateTime initial = day(2024, 5, 10, 8, 0);
        auto task =
            widgets::showBoardDateTimePickerForDate(&f.window, initial, c.draggable, c.dismissible);
        f.settle();
        BottomSheetOverlay* sheet = f.sheet();
        switch (c.action) {
            case scrim:
                QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(640, 50));
                break;
            case escape:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            case drag:
                sheet->dragTo(0.05);
                break;
            case closeWindow:
                f.window.close();
                break;
        }
        if (c.ends) {
            EXPECT_EQ(testing_support::runTask(std::move(task)), Result());
            continue;
        }
        QTest::qWait(300);
        ASSERT_EQ(f.sheet(), sheet) << "still open";
        EXPECT_EQ(sheet->sheet()->height(), 476) << "no handle without drag";
        f.confirm();
        EXPECT_EQ(testing_support::runTask(std::move(task)), Result(initial));
    }
}

TEST(BoardPickerSheet, TheKeyboardInsetPadsTheSheetAndShrinksTheBody) {
    for (int inset : {0, 86, 172}) {
        SCOPED_TRACE(inset);
        SheetFixture f(1280, inset);
        auto task = widgets::showBoardDateTimePicker(&f.window, DateTimePickerType::datetime,
                                                     day(2024, 5, 10, 8, 0), false, false);
        f.settle();
        EXPECT_EQ(f.sheet()->bottomPadding(), inset);
        const int body = 304 + qRound((1 - std::min(inset, 172) / 172.0) * 172);
        EXPECT_EQ(f.content()->body()->height(), body);
        EXPECT_EQ(f.sheet()->sheet()->height(), body + inset);
        f.shot(QStringLiteral("board_picker_inset_%1").arg(inset));
        f.sheet()->close();
        EXPECT_EQ(testing_support::runTask(std::move(task)), Result());
    }
    // A keyboard rising while the sheet is open grows the padding and keeps the sheet's height.
    SheetFixture f(799);
    auto task = widgets::showBoardDateTimePickerForDate(&f.window, day(2024, 5, 10), false);
    f.settle();
    EXPECT_EQ(f.sheet()->sheet()->height(), 372);
    // The calendar coming in grows the sheet with the body.
    f.content()->header()->calendarToggle()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.sheet()->sheet()->height() == 592; }, 2000));
    f.content()->header()->calendarToggle()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.sheet()->sheet()->height() == 372; }, 2000));
    framework::KeyboardInset::instance().setOverride(172);
    f.settle();
    EXPECT_EQ(f.sheet()->bottomPadding(), 172);
    EXPECT_EQ(f.sheet()->sheet()->height(), 248 + 172);
    EXPECT_TRUE(f.content()->body()->keyboardMenuBar()->isVisible());
    f.sheet()->close();
    testing_support::runTask(std::move(task));
}

// Presses Tab until a column's field named `column` holds the focus.
bool tabTo(const QString& column) {
    for (int i = 0; i < 20; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->metaObject() == &widgets::PickerItemLineEdit::staticMetaObject &&
            focus->objectName() == column)
            return true;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return false;
}

TEST(BoardPickerSheet, KeyboardOnlyTabDigitsAndEnter) {
    SheetFixture f;
    {
        const QDateTime initial(QDate(2024, 5, 10), QTime(15, 30, 12));
        auto task = widgets::showBoardDateTimePickerForTime(&f.window, initial);
        f.settle();
        ASSERT_TRUE(f.content()->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == f.content())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "no focus");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(testing_support::runTask(std::move(task)), Result(initial)) << "Enter at once";
    }
    auto task = widgets::showBoardDateTimePicker(&f.window, DateTimePickerType::datetime,
                                                 day(2024, 5, 10, 15, 30));
    f.settle();
    ASSERT_TRUE(tabTo("year"));
    QTest::keyClicks(QApplication::focusWidget(), "1985");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "month") << "the next column's field";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(testing_support::runTask(std::move(task)), Result(day(1985, 5, 10, 15, 30)));
}

TEST(BoardPickerSheet, ClosingRightAfterTypingLeavesNoTimerBehind) {
    SheetFixture f;
    auto task = widgets::showBoardDateTimePicker(&f.window, DateTimePickerType::datetime,
                                                 day(2024, 5, 10, 15, 30));
    f.settle();
    ASSERT_TRUE(tabTo("minute"));
    QTest::keyClicks(QApplication::focusWidget(), "05");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(testing_support::runTask(std::move(task)), Result());
    QTest::qWait(400);  // past the wheel's 200 and 300 ms timers
    EXPECT_EQ(f.sheet(), nullptr);
}

}  // namespace
