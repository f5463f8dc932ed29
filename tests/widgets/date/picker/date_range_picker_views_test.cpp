#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include "support/print_to.h"
#include "support/run_task.h"
#include "widgets/date/local_day.h"
#include "widgets/date/picker/calendar_theme.h"
#include "widgets/date/picker/date_range_field.h"
#include "widgets/date/picker/date_range_picker_dialog.h"
#include "widgets/date/picker/date_range_picker_widget.h"
#include "widgets/date/picker/enriched_month_wrap_widget.h"
#include "widgets/date/picker/quick_selector_widget.h"

namespace {

using widgets::DateRange;
using widgets::DayModel;

using date_test::day;

void tapDay(widgets::MonthGridWidget* month, int dayOfMonth) {
    QTest::mouseClick(month, Qt::LeftButton, {}, month->dayRect(dayOfMonth).center());
    QTest::qWait(0);  // the redraw after a tap is queued
}

TEST(DayTileLook, LaterStylesWinAndCornersShapeTheBand) {
    const widgets::CalendarTheme& t = widgets::CalendarTheme::standard();
    const QColor none(Qt::transparent);
    const struct {
        const char* what;
        DayModel day;
        QColor text, band, fill;
        widgets::TileCorners inner, outer;
        bool bold;
    } cases[] = {
        {"plain", {.isSelectable = true}, t.dayTextColor, none, none, {10, 10}, {0, 0}, false},
        {"today",
         {.isSelectable = true, .isToday = true},
         t.dayTextColor,
         none,
         none,
         {10, 10},
         {0, 0},
         true},
        {"middle",
         {.isSelectable = true, .isInRange = true},
         t.rangeTextColor,
         t.rangeFillColor,
         none,
         {10, 10},
         {0, 0},
         false},
        {"start",
         {.isSelected = true, .isSelectable = true, .isStart = true, .isInRange = true},
         t.selectionTextColor,
         t.rangeFillColor,
         t.selectionColor,
         {10, 0},
         {10, 0},
         false},
        {"end",
         {.isSelected = true, .isSelectable = true, .isEnd = true, .isInRange = true},
         t.selectionTextColor,
         t.rangeFillColor,
         t.selectionColor,
         {0, 10},
         {0, 10},
         false},
        {"start alone",
         {.isSelected = true, .isSelectable = true, .isStart = true},
         t.selectionTextColor,
         none,
         t.selectionColor,
         {10, 10},
         {10, 0},
         false},
        {"disabled selected",
         {.isSelected = true, .isSelectable = false},
         t.disabledTextColor,
         none,
         t.selectionColor,
         {10, 10},
         {0, 0},
         false},
    };
    for (const auto& c : cases) {
        const widgets::MonthGridCell look = widgets::dayTileLook(c.day);
        EXPECT_EQ(look.textColor, c.text) << c.what;
        EXPECT_EQ(look.bandColor, c.band) << c.what;
        EXPECT_EQ(look.fillColor, c.fill) << c.what;
        EXPECT_EQ(look.inner, c.inner) << c.what;
        EXPECT_EQ(look.outer, c.outer) << c.what;
        EXPECT_EQ(look.bold, c.bold) << c.what;
        EXPECT_EQ(look.tappable, c.day.isSelectable) << c.what;
    }
}

// A picker over 5-9 August 2027 with two quick ranges, and what it reported.
struct PickerFixture {
    PickerFixture() {
        picker = new widgets::DateRangePickerWidget(
            {.onRangeChanged = [this](const std::optional<DateRange>& r) { reports.append(r); },
             .quickRanges = {{DateRange(day(2027, 3, 1), day(2027, 3, 4)), "三月初"},
                             {DateRange(day(2027, 8, 5), day(2027, 8, 9)), "八月"}},
             .initialRange = DateRange(day(2027, 8, 5), day(2027, 8, 9)),
             .maxRangeDays = 31,
             .minRangeDays = 3},
            &window);
        window.resize(900, 400);
        window.show();
    }
    QWidget window;
    widgets::DateRangePickerWidget* picker;
    QList<std::optional<DateRange>> reports;
};

TEST(DateRangePickerWidget, ShowsTwoMonthsAndPagesThemTogether) {
    PickerFixture f;
    EXPECT_EQ(f.picker->height(), 340);
    EXPECT_EQ(f.picker->header()->currentTitle(), "2027年08月");
    EXPECT_EQ(f.picker->header()->nextTitle(), "2027年09月");
    // August 2027 starts on a Sunday, May 2027 on a Saturday.
    EXPECT_EQ(f.picker->currentMonthView()->leading(), 0);
    EXPECT_EQ(f.picker->currentMonthView()->rowCount(), 6);
    EXPECT_EQ(f.picker->quickSelector()->markedRow(), 1);
    for (int i = 0; i < 3; ++i) f.picker->header()->previousButton()->click();
    QTest::qWait(0);
    EXPECT_EQ(f.picker->header()->currentTitle(), "2027年05月");
    EXPECT_EQ(f.picker->currentMonthView()->leading(), 6);
    EXPECT_EQ(f.picker->currentMonthView()->rowCount(), 6);
    f.picker->header()->nextButton()->click();
    QTest::qWait(0);
    EXPECT_EQ(f.picker->header()->nextTitle(), "2027年07月");
    EXPECT_EQ(f.picker->controller()->dateRange(), DateRange(day(2027, 8, 5), day(2027, 8, 9)));
    EXPECT_TRUE(f.reports.isEmpty());
}

TEST(DateRangePickerWidget, TapsRestartThenCompleteAndGreyDaysDoNothing) {
    PickerFixture f;
    auto* august = f.picker->currentMonthView();
    tapDay(august, 10);
    QTest::qWait(0);
    EXPECT_TRUE(f.reports.isEmpty()) << "a complete range restarts silently";
    EXPECT_TRUE(august->days()[9].isSelected);
    EXPECT_FALSE(august->days()[10].isSelectable) << "two days are below the minimum";
    tapDay(august, 11);
    QTest::qWait(0);
    EXPECT_EQ(f.picker->controller()->endDate(), std::nullopt);
    EXPECT_TRUE(f.reports.isEmpty());
    tapDay(august, 12);
    QTest::qWait(0);
    ASSERT_EQ(f.reports.size(), 1);
    EXPECT_EQ(f.reports[0], DateRange(day(2027, 8, 10), day(2027, 8, 12)));
    EXPECT_TRUE(august->days()[10].isInRange);
    EXPECT_EQ(f.picker->quickSelector()->markedRow(), -1);
}

TEST(DateRangePickerWidget, AQuickRangeSelectsAndShowsItsMonth) {
    PickerFixture f;
    auto* quick = f.picker->quickSelector();
    QTest::mouseClick(quick, Qt::LeftButton, {},
                      QPoint(50, widgets::QuickSelectorWidget::rowHeight / 2));
    QTest::qWait(0);
    ASSERT_EQ(f.reports.size(), 1);
    EXPECT_EQ(f.reports[0], DateRange(day(2027, 3, 1), day(2027, 3, 4)));
    EXPECT_EQ(f.picker->header()->currentTitle(), "2027年03月");
    EXPECT_EQ(quick->markedRow(), 0);
    EXPECT_TRUE(f.picker->currentMonthView()->days()[0].isStart);
    EXPECT_TRUE(f.picker->currentMonthView()->days()[2].isInRange);
}

// Without a mouse: the arrows move a ring over the days from the selection's start, Enter picks
// the day under it (a grey day stays refused), and the quick list follows Up, Down and Enter.
TEST(DateRangePickerWidget, KeysPickDaysAndQuickRanges) {
    PickerFixture f;
    f.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    auto* august = f.picker->currentMonthView();
    august->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(august->cursorDay(), 5);
    for (int i = 0; i < 5; ++i) QTest::keyClick(august, Qt::Key_Right);
    QTest::keyClick(august, Qt::Key_Return);
    QTest::qWait(0);
    EXPECT_TRUE(f.reports.isEmpty()) << "a complete range restarts silently";
    EXPECT_TRUE(august->days()[9].isStart);
    QTest::keyClick(august, Qt::Key_Right);
    QTest::keyClick(august, Qt::Key_Space);
    QTest::qWait(0);
    EXPECT_EQ(f.picker->controller()->endDate(), std::nullopt) << "the 11th is below the minimum";
    QTest::keyClick(august, Qt::Key_Down);
    QTest::keyClick(august, Qt::Key_Left);
    EXPECT_EQ(august->cursorDay(), 17);
    QTest::keyClick(august, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::qWait(0);
    ASSERT_EQ(f.reports.size(), 1);
    EXPECT_EQ(f.reports[0], DateRange(day(2027, 8, 10), day(2027, 8, 17)));
    for (int i = 0; i < 40; ++i) QTest::keyClick(august, Qt::Key_Down);
    EXPECT_EQ(august->cursorDay(), 31) << "the ring stays in its month";

    auto* quick = f.picker->quickSelector();
    quick->setFocus(Qt::TabFocusReason);
    QTest::keyClick(quick, Qt::Key_Up);
    QTest::keyClick(quick, Qt::Key_Return);
    QTest::qWait(0);
    ASSERT_EQ(f.reports.size(), 2);
    EXPECT_EQ(f.reports[1], DateRange(day(2027, 3, 1), day(2027, 3, 4)));
    EXPECT_EQ(quick->markedRow(), 0);
}

// Every Tab stop of the picker shows where the focus is: its scrolling frame is none.
TEST(DateRangePickerWidget, TabStopsAreTheControlsThatShowFocus) {
    PickerFixture f;
    for (auto* area : f.picker->findChildren<QAbstractScrollArea*>()) {
        EXPECT_FALSE(area->focusPolicy() & Qt::TabFocus) << area->metaObject()->className();
    }
    EXPECT_TRUE(f.picker->currentMonthView()->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(f.picker->nextMonthView()->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(f.picker->quickSelector()->focusPolicy() & Qt::TabFocus);
}

TEST(DateRangeField, ShowsTheRangeOrTheHint) {
    widgets::DateRangeField field({.hintText = "请选择日期范围"});
    EXPECT_TRUE(field.isEmpty());
    EXPECT_EQ(field.text(), "/ - /");
    field.setSelectedDateRange(DateRange(day(2026, 12, 8), day(2026, 12, 15)));
    EXPECT_FALSE(field.isEmpty());
    EXPECT_EQ(field.text(), "2026年12月08日 - 2026年12月15日");
}

// A window with a context widget to open the popup from.
struct PopupFixture {
    PopupFixture() {
        window.resize(1280, 800);
        context = new QWidget(&window);
        context->setGeometry(100, 100, 10, 10);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    widgets::PickerBuilder builder() {
        return [](QWidget* parent, widgets::RangeCallback onChanged) {
            return new widgets::DateRangePickerWidget(
                {.onRangeChanged = std::move(onChanged),
                 .initialRange = DateRange(day(2027, 8, 5), day(2027, 8, 9))},
                parent);
        };
    }
    QCoro::Task<std::optional<DateRange>> open(QPoint at) {
        return widgets::showDateRangePickerDialog(context, builder(), {}, Qt::transparent,
                                                  window.mapToGlobal(at));
    }
    widgets::DateRangePopupOverlay* overlay() {
        return window.findChild<widgets::DateRangePopupOverlay*>();
    }
    QPushButton* button(const QString& text) {
        for (auto* b : overlay()->findChildren<QPushButton*>()) {
            if (b->text() == text && b->isVisible()) return b;
        }
        return nullptr;
    }
    QWidget window;
    QWidget* context;
};

TEST(DateRangePickerDialog, DefaultFooterReturnsTheLastReportOrNone) {
    PopupFixture f;
    {
        auto task = f.open({200, 150});
        ASSERT_NE(f.overlay(), nullptr);
        EXPECT_EQ(f.overlay()->dialog()->pos(), QPoint(200, 150));
        f.button("确认")->click();
        EXPECT_EQ(testing_support::runTask(std::move(task)), std::nullopt);
    }
    QTest::qWait(0);
    {
        auto task = f.open({200, 150});
        auto* picker = f.overlay()->findChild<widgets::DateRangePickerWidget*>();
        tapDay(picker->currentMonthView(), 20);
        tapDay(picker->currentMonthView(), 22);
        f.button("确认")->click();
        EXPECT_EQ(testing_support::runTask(std::move(task)),
                  DateRange(day(2027, 8, 20), day(2027, 8, 22)));
    }
}

TEST(DateRangePickerDialog, OutsideEscapeAndCancelCloseWithNone) {
    PopupFixture f;
    const std::function<void()> closers[] = {
        [&] { QTest::mouseClick(f.overlay(), Qt::LeftButton, {}, QPoint(5, 5)); },
        [&] { QTest::keyClick(f.overlay(), Qt::Key_Escape); },
        [&] { f.button("取消")->click(); },
    };
    for (const auto& close : closers) {
        auto task = f.open({200, 150});
        auto* picker = f.overlay()->findChild<widgets::DateRangePickerWidget*>();
        tapDay(picker->currentMonthView(), 20);
        tapDay(picker->currentMonthView(), 22);
        close();
        EXPECT_EQ(testing_support::runTask(std::move(task)), std::nullopt);
        QTest::qWait(0);
        EXPECT_EQ(f.overlay(), nullptr);
    }
}

// The popup lies over the page like a modal layer: Tab goes round its own controls, and the
// window's back keys (the router's shortcuts) reach the popup, so Escape closes it from wherever
// the focus is inside it.
TEST(DateRangePickerDialog, TabStaysInsideAndEscapeClosesFromAnyControl) {
    PopupFixture f;
    auto* behind = new QLineEdit(&f.window);
    behind->setGeometry(900, 700, 100, 30);
    behind->show();
    int backs = 0;
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &f.window), &QShortcut::activated,
                     [&backs] { ++backs; });
    f.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Backtab");
        auto task = f.open({200, 150});
        QPointer<widgets::DateRangePopupOverlay> overlay = f.overlay();
        ASSERT_NE(overlay, nullptr);
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            ASSERT_TRUE(overlay->isAncestorOf(QApplication::focusWidget()))
                << "press " << i << " left the popup";
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(backs, 0);
        EXPECT_EQ(testing_support::runTask(std::move(task)), std::nullopt);
        QTest::qWait(0);
        EXPECT_TRUE(overlay.isNull());
    }
}

// Closed by a footer button, Escape or a press outside, the popup hands the keyboard back to
// the control it was opened from, not to the window's first control.
TEST(DateRangePickerDialog, ClosingGivesTheFocusBackToTheOpener) {
    PopupFixture f;
    auto* first = new QLineEdit(&f.window);
    first->setGeometry(0, 0, 50, 20);
    auto* opener = new QPushButton(QStringLiteral("opener"), &f.window);
    opener->setGeometry(900, 700, 100, 30);
    first->show();
    opener->show();
    f.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    const std::function<void()> closers[] = {
        [&] { f.button("确认")->click(); },
        [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
        [&] { QTest::mouseClick(f.overlay(), Qt::LeftButton, {}, QPoint(5, 5)); },
    };
    for (const auto& close : closers) {
        opener->setFocus(Qt::TabFocusReason);
        auto task = widgets::showDateRangePickerDialog(opener, f.builder(), {}, Qt::transparent,
                                                       f.window.mapToGlobal(QPoint(200, 150)));
        ASSERT_NE(f.overlay(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        close();
        testing_support::runTask(std::move(task));
        QTest::qWait(0);
        EXPECT_EQ(QApplication::focusWidget(), opener);
    }
}

// The popup opens on its first control, and Tab goes in reading order: the quick list, the
// month buttons, the two months, then the footer.
TEST(DateRangePickerDialog, OpensOnItsFirstControlAndTabsInReadingOrder) {
    PopupFixture f;
    f.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    auto task = widgets::showDateRangePickerDialog(
        f.context,
        [](QWidget* parent, widgets::RangeCallback onChanged) {
            return new widgets::DateRangePickerWidget(
                {.onRangeChanged = std::move(onChanged),
                 .quickRanges = {{DateRange(day(2027, 8, 1), day(2027, 8, 3)), "八月初"}},
                 .initialRange = DateRange(day(2027, 8, 5), day(2027, 8, 9))},
                parent);
        },
        {}, Qt::transparent, f.window.mapToGlobal(QPoint(200, 150)));
    auto* picker = f.overlay()->findChild<widgets::DateRangePickerWidget*>();
    const QList<QWidget*> order = {picker->quickSelector(),
                                   picker->header()->previousButton(),
                                   picker->header()->nextButton(),
                                   picker->currentMonthView(),
                                   picker->nextMonthView(),
                                   f.button("取消"),
                                   f.button("确认"),
                                   picker->quickSelector()};
    for (int i = 0; i < order.size(); ++i) {
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "stop " << i;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    f.overlay()->finish(std::nullopt);
    testing_support::runTask(std::move(task));
}

TEST(DateRangePickerDialog, StaysInsideTheWindowAndEndsWithIt) {
    PopupFixture f;
    auto task = f.open({1250, 780});
    const QRect card = f.overlay()->dialog()->geometry();
    EXPECT_TRUE(f.overlay()->rect().contains(card)) << card.x() << "," << card.y();
    EXPECT_EQ(card.right(), f.overlay()->width() - 1);
    EXPECT_EQ(card.bottom(), f.overlay()->height() - 1);
    delete f.overlay();
    EXPECT_EQ(testing_support::runTask(std::move(task)), std::nullopt);
}

}  // namespace
