#include "framework/platform/timeline_month_view.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "support/print_to.h"

namespace {

TEST(TimelineMonthViewTest, StopsAtTheLastMonthAndReportsViewsTapsAndDays) {
    framework::TimelineMonthView view(framework::TimelineMonthView::Fit::sevenDays);
    view.resize(700, 300);
    const QDate today = QDate::currentDate();
    view.setLastDate(today);
    QSignalSpy views(&view, &framework::TimelineMonthView::viewChanged);
    view.show();
    ASSERT_EQ(views.size(), 1) << "the first show reports the month";
    EXPECT_EQ(views[0][0].toDate(), QDate(today.year(), today.month(), 1));
    EXPECT_FALSE(view.canGoForward());
    EXPECT_FALSE(view.nextButton()->isEnabled());
    view.next();
    EXPECT_EQ(views.size(), 1) << "no month after the last date";
    view.previousButton()->click();
    ASSERT_EQ(views.size(), 2);
    const QDate shown = views[1][0].toDate();
    EXPECT_EQ(shown, QDate(today.year(), today.month(), 1).addMonths(-1));
    EXPECT_TRUE(view.nextButton()->isEnabled());

    const QDateTime day3 = shown.addDays(2).startOfDay().addSecs(3600);
    view.setAppointments({{.start = day3, .end = day3, .key = 0},
                          {.start = day3, .end = day3, .key = 1},
                          {.start = today.startOfDay(), .end = today.startOfDay(), .key = 2}});
    const int column = view.columnWidth();
    EXPECT_NEAR(column, view.findChild<QScrollArea*>()->viewport()->width() / 7, 1);
    EXPECT_EQ(view.canvas()->width(), column * shown.daysInMonth()) << "the month scrolls";
    const QRect first = view.boxRect(0);
    const QRect second = view.boxRect(1);
    EXPECT_EQ(first.left(), 2 * column + 2);
    EXPECT_EQ(second.top(), first.bottom() + 1 + framework::TimelineMonthView::kBoxGap);
    EXPECT_TRUE(view.boxRect(2).isEmpty()) << "another month";

    QSignalSpy taps(&view, &framework::TimelineMonthView::appointmentTapped);
    QSignalSpy days(&view, &framework::TimelineMonthView::selectionChanged);
    QTest::mouseClick(view.canvas(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(taps[0][0].toInt(), 1);
    QTest::mouseClick(view.canvas(), Qt::LeftButton, {}, QPoint(column / 2, 200));
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0][0].toDate(), shown);

    framework::TimelineMonthView whole(framework::TimelineMonthView::Fit::wholeMonth);
    whole.resize(930, 300);
    whole.show();
    EXPECT_LE(whole.canvas()->width(), whole.findChild<QScrollArea*>()->viewport()->width());
}

TEST(TimelineMonthViewTest, EveryDayOfALongMonthCanBeShownWholeUnderItsWeekday) {
    const QDate lastDay(2026, 12, 31);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(framework::TimelineMonthView::weekdayName(QDate(2026, 12, 28)), "周一");
    EXPECT_EQ(framework::TimelineMonthView::weekdayName(lastDay), "周四");
    QLocale::setDefault(before);
    for (const auto fit : {framework::TimelineMonthView::Fit::sevenDays,
                           framework::TimelineMonthView::Fit::wholeMonth}) {
        SCOPED_TRACE(int(fit));
        framework::TimelineMonthView view(fit);
        view.resize(930, 300);
        view.setLastDate(lastDay);
        view.show();
        view.showMonth(lastDay);
        // More boxes on the last day than the height holds: the month scrolls both ways.
        QList<framework::CalendarAppointment> boxes;
        for (int i = 0; i < 20; ++i) {
            const QDateTime at = lastDay.startOfDay().addSecs(3600);
            boxes.append({.start = at, .end = at, .key = i});
        }
        view.setAppointments(boxes);
        QCoreApplication::processEvents();
        auto* scroll = view.findChild<QScrollArea*>();
        if (fit == framework::TimelineMonthView::Fit::wholeMonth) {
            EXPECT_LE(view.canvas()->width(), scroll->viewport()->width()) << "fits beside the bar";
        }
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        const QRect last = view.columnRect(lastDay);
        ASSERT_FALSE(last.isEmpty());
        const QRect seen(view.canvas()->mapFrom(scroll->viewport(), QPoint(0, 0)),
                         scroll->viewport()->size());
        EXPECT_TRUE(seen.contains(last.topLeft()) && seen.contains(last.topRight()))
            << "day 31 at " << last.x() << " of a window from " << seen.x() << " to "
            << seen.right();
        QSignalSpy days(&view, &framework::TimelineMonthView::selectionChanged);
        QTest::mouseClick(view.canvas(), Qt::LeftButton, {}, QPoint(last.center().x(), 200));
        ASSERT_EQ(days.size(), 1);
        EXPECT_EQ(days[0][0].toDate(), lastDay);
    }
}

}  // namespace
