#include "framework/platform/calendar_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include "framework/widgets/bottom_sheet_overlay.h"
#include "framework/widgets/keyboard_inset.h"
#include "support/print_to.h"

namespace {

using framework::CalendarAppointment;
using framework::CalendarController;
using framework::CalendarView;

CalendarAppointment appointment(QDate day, int hour, int minutes, const QString& subject, int key) {
    const QDateTime start(day, QTime(hour, 0));
    return {start, start.addSecs(minutes * 60), subject, Qt::blue, false, key};
}

struct CalendarFixture : ::testing::Test {
    CalendarController controller;
    CalendarView view{&controller};
    void SetUp() override {
        // 2026-03-01 is a Sunday: the month view starts on Monday 23 February.
        controller.setDisplayDate(QDate(2026, 3, 1));
        view.resize(700, 600);
        view.setAppointments({appointment(QDate(2026, 3, 2), 9, 30, "first", 0),
                              appointment(QDate(2026, 3, 2), 14, 60, "second", 1),
                              appointment(QDate(2026, 3, 10), 9, 45, "later", 2)});
    }
    void tapAt(QPoint at) { QTest::mouseClick(&view, Qt::LeftButton, {}, at); }
};

TEST_F(CalendarFixture, TheMonthShowsSixWeeksFromTheMondayBeforeTheFirst) {
    EXPECT_EQ(view.firstShownDate(), QDate(2026, 2, 23));
    EXPECT_EQ(view.shownDays(), 42);
    EXPECT_TRUE(view.dayRect(QDate(2026, 2, 22)).isEmpty());
    EXPECT_TRUE(view.dayRect(QDate(2026, 4, 6)).isEmpty()) << "past the sixth week";
    const QRect first = view.dayRect(QDate(2026, 2, 23));
    const QRect last = view.dayRect(QDate(2026, 4, 5));
    EXPECT_EQ(first.left(), 0);
    EXPECT_EQ(last.right(), view.width() - 1);
    EXPECT_LE(last.bottom(), view.height() - CalendarView::kAgendaHeight)
        << "the grid stops above the agenda";
    EXPECT_FALSE(view.grab().isNull()) << "paints the month with its bars and agenda";
}

TEST_F(CalendarFixture, AMonthCellOfTheSmallestHeightStillShowsItsBars) {
    view.resize(700, view.minimumHeight());
    const QImage picture = view.grab().toImage();
    const QRect day = view.dayRect(QDate(2026, 3, 10));
    // The first bar lies three pixels under the 20-high day number, which starts 3 below the top.
    EXPECT_EQ(picture.pixelColor(day.center().x(), day.top() + 27), QColor(Qt::blue));
    const QRect empty = view.dayRect(QDate(2026, 3, 11));
    EXPECT_EQ(picture.pixelColor(empty.center().x(), empty.top() + 27), QColor(Qt::white));
}

TEST_F(CalendarFixture, TappingADayReportsItsAppointmentsAndAnAgendaRowReportsOne) {
    QSignalSpy spy(&view, &CalendarView::tapped);
    tapAt(view.dayRect(QDate(2026, 3, 2)).center());
    ASSERT_EQ(spy.size(), 1);
    auto day = spy.takeFirst().at(0).value<QList<CalendarAppointment>>();
    ASSERT_EQ(day.size(), 2);
    EXPECT_EQ(day[0].key, 0);
    EXPECT_EQ(day[1].key, 1);
    EXPECT_EQ(view.selectedDate(), QDate(2026, 3, 2));

    // The agenda lists the selected day; its second row is the second appointment.
    tapAt(QPoint(50, view.height() - CalendarView::kAgendaHeight + 6 + 26 + 10));
    ASSERT_EQ(spy.size(), 1);
    day = spy.takeFirst().at(0).value<QList<CalendarAppointment>>();
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0].subject, QStringLiteral("second"));

    // A row below the last one and an empty day report nothing and an empty list.
    tapAt(QPoint(50, view.height() - 10));
    EXPECT_EQ(spy.size(), 0);
    tapAt(view.dayRect(QDate(2026, 3, 3)).center());
    ASSERT_EQ(spy.size(), 1);
    EXPECT_TRUE(spy.takeFirst().at(0).value<QList<CalendarAppointment>>().isEmpty());
}

TEST_F(CalendarFixture, TheArrowsStepByMonthOrWeekAndTheWeekViewHasNoAgenda) {
    tapAt(QPoint(view.width() - 20, 20));
    EXPECT_EQ(controller.displayDate(), QDate(2026, 4, 1));
    tapAt(QPoint(view.width() - 60, 20));
    tapAt(QPoint(view.width() - 60, 20));
    EXPECT_EQ(controller.displayDate(), QDate(2026, 2, 1));

    controller.setDisplayDate(QDate(2026, 3, 11));
    controller.setView(CalendarController::View::week);
    EXPECT_EQ(view.firstShownDate(), QDate(2026, 3, 9));
    EXPECT_EQ(view.shownDays(), 7);
    EXPECT_EQ(view.dayRect(QDate(2026, 3, 15)).bottom(), view.height() - 1)
        << "the week fills the height";
    EXPECT_FALSE(view.grab().isNull());
    tapAt(QPoint(view.width() - 20, 20));
    EXPECT_EQ(controller.displayDate(), QDate(2026, 3, 18));

    QSignalSpy spy(&view, &CalendarView::tapped);
    controller.setDisplayDate(QDate(2026, 3, 10));
    tapAt(view.dayRect(QDate(2026, 3, 10)).center());
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).value<QList<CalendarAppointment>>().value(0).key, 2);
}

TEST(CalendarViewTest, AnAppointmentOverMidnightBelongsToEveryDayItTouches) {
    CalendarController controller;
    CalendarView view(&controller);
    const QDateTime start(QDate(2026, 5, 4), QTime(22, 0));
    view.setAppointments({{start, start.addSecs(4 * 3600), "night", Qt::red, false, 7}});
    EXPECT_EQ(view.appointmentsOn(QDate(2026, 5, 4)).size(), 1);
    EXPECT_EQ(view.appointmentsOn(QDate(2026, 5, 5)).size(), 1);
    EXPECT_TRUE(view.appointmentsOn(QDate(2026, 5, 6)).isEmpty());
}

TEST(BottomSheetOverlayTest, AContentSizedSheetTakesItsContentsShareUpToTheCap) {
    struct Case {
        int contentHeight;
        double expected;
    };
    QWidget window;
    window.resize(400, 1000);
    for (const Case& c : {Case{300, -1.0}, Case{2000, 0.9}}) {
        auto* content = new QLabel;
        content->setFixedHeight(c.contentHeight);
        auto* sheet = framework::BottomSheetOverlay::openSizedToContent(&window, content);
        ASSERT_NE(sheet, nullptr);
        if (c.expected < 0) {
            EXPECT_GT(sheet->share(), 0.3) << "the content and the handle";
            EXPECT_LT(sheet->share(), 0.45);
        } else {
            EXPECT_DOUBLE_EQ(sheet->share(), c.expected);
        }
        delete sheet;
    }
}

TEST(BottomSheetOverlayTest, AContentSizedSheetFollowsItsContentAndTheKeyboard) {
    QWidget window;
    window.resize(400, 1000);
    window.show();
    auto* content = new QLabel;
    content->setFixedHeight(200);
    auto* sheet = framework::BottomSheetOverlay::openSizedToContent(
        &window, content, 0.9, {.draggable = false, .topRadius = 24, .keyboardPadding = true});
    const auto standsAt = [&](int height) {
        return QTest::qWaitFor([&] { return sheet->sheet()->height() == height; }, 2000);
    };
    EXPECT_TRUE(standsAt(200)) << "no handle when it cannot be dragged";
    content->setFixedHeight(300);
    EXPECT_TRUE(standsAt(300));
    framework::KeyboardInset::instance().setOverride(100);
    EXPECT_TRUE(standsAt(400));
    EXPECT_EQ(sheet->bottomPadding(), 100);
    EXPECT_EQ(content->geometry().bottom(), 299) << "the content rides above the keyboard";
    framework::KeyboardInset::instance().setOverride(std::nullopt);
    // The rounded top corners let the scrim through.
    EXPECT_FALSE(sheet->sheet()->mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(sheet->sheet()->mask().contains(QPoint(200, 1)));
    delete sheet;
}

TEST(BottomSheetOverlayTest, ASheetThatIsNotDismissibleClosesOnlyWhenAskedOrWithItsWindow) {
    QWidget window;
    window.resize(400, 1000);
    window.show();
    auto* sheet = framework::BottomSheetOverlay::open(&window, new QLabel("x"), {},
                                                      {.dismissible = false, .draggable = false});
    QSignalSpy closed(sheet, &framework::BottomSheetOverlay::closed);
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(200, 20));
    QTest::keyClick(sheet, Qt::Key_Escape);
    sheet->dragTo(0.01);
    QTest::qWait(300);
    EXPECT_EQ(closed.count(), 0);
    window.close();
    EXPECT_EQ(closed.count(), 1) << "the window closing ends it at once";
}

// The window's back shortcuts (a router's Escape and Backspace) stay with the sheet while the
// focus is on one of its buttons: Escape closes a dismissible sheet and never leaves the page
// beneath; a sheet that cannot be dismissed keeps them too.
TEST(BottomSheetOverlayTest, TheWindowsBackKeysStayWithTheSheet) {
    for (const bool dismissible : {true, false}) {
        QWidget window;
        window.resize(400, 1000);
        int backs = 0;
        for (const auto keys : {Qt::Key_Escape, Qt::Key_Backspace})
            QObject::connect(new QShortcut(QKeySequence(keys), &window), &QShortcut::activated,
                             &window, [&] { ++backs; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* button = new QPushButton(QStringLiteral("挂载"));
        auto* sheet =
            framework::BottomSheetOverlay::open(&window, button, {}, {.dismissible = dismissible});
        QSignalSpy closed(sheet, &framework::BottomSheetOverlay::closed);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Backspace);
        QTest::keyClick(button, Qt::Key_Escape);
        EXPECT_EQ(backs, 0) << "dismissible " << dismissible;
        if (dismissible) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }));
        } else {
            EXPECT_EQ(closed.count(), 0);
            delete sheet;
        }
    }
}

}  // namespace
