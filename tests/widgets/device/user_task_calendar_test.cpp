#include "widgets/device/user_task_calendar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QToolButton>

#include "framework/models/user/user_task.h"
#include "framework/platform/timeline_month_view.h"
#include "support/print_to.h"

namespace {

std::shared_ptr<const framework::UserData> item(const QString& text, QDateTime at,
                                                std::optional<QColor> color = std::nullopt) {
    auto task = std::make_shared<framework::UserTaskStatus>();
    task->text = text;
    task->createTime = at.toMSecsSinceEpoch();
    task->displayColor = color;
    return task;
}

class UserTaskCalendarTest : public ::testing::Test {
protected:
    const QDate day = QDate(2026, 3, 10);
    const QDateTime first = QDate(2026, 3, 1).startOfDay();
    const QDateTime last = QDate(2026, 3, 31).startOfDay();
};

TEST_F(UserTaskCalendarTest, ShowsOnlyTheLegendUntilTheFirstFrameThenBoxesUnderTheirDay) {
    auto items = std::make_shared<widgets::UserDataSource::Items>(
        widgets::UserDataSource::Items{item("晨间量表", day.startOfDay().addSecs(3600)),
                                       item("睡眠日记", day.startOfDay().addSecs(7200), Qt::red)});
    QList<QString> tapped;
    widgets::UserTaskCalendar calendar([&](const framework::UserData& d) { tapped.append(d.text); },
                                       items, first, last);
    calendar.resize(930, 400);
    calendar.show();
    EXPECT_FALSE(calendar.calendar()->isVisible()) << "nothing before the first frame";
    QTest::qWait(0);
    ASSERT_TRUE(calendar.calendar()->isVisible());
    EXPECT_EQ(calendar.calendar()->month(), QDate(2026, 3, 1));
    EXPECT_FALSE(calendar.calendar()->todayButton()->isVisible());
    EXPECT_FALSE(calendar.calendar()->pickerButton()->isVisible());
    EXPECT_LE(calendar.calendar()->canvas()->width(), calendar.calendar()->columnWidth() * 31)
        << "every day fits";
    const QRect a = calendar.calendar()->boxRect(0);
    const QRect b = calendar.calendar()->boxRect(1);
    EXPECT_EQ(a.left(), b.left()) << "same day, same column";
    EXPECT_GT(b.top(), a.bottom());

    // The uncoloured item paints green, the coloured one its own colour.
    const QImage picture = calendar.calendar()->canvas()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(a.center() + QPoint(0, 6)).rgb(), QColor(0xFF4CAF50).rgb());
    EXPECT_EQ(picture.pixelColor(b.center() + QPoint(0, 6)).rgb(), QColor(Qt::red).rgb());

    QTest::mouseClick(calendar.calendar()->canvas(), Qt::LeftButton, {}, b.center());
    QTest::mouseClick(calendar.calendar()->canvas(), Qt::LeftButton, {}, b.center());
    EXPECT_EQ(tapped, QList<QString>({"睡眠日记", "睡眠日记"}));
    ASSERT_NE(calendar.selectedItem(), nullptr);
    EXPECT_EQ(calendar.selectedItem()->text, QStringLiteral("睡眠日记"));
    QTest::mouseClick(calendar.calendar()->canvas(), Qt::LeftButton, {},
                      QPoint(a.center().x(), calendar.calendar()->canvas()->height() - 4));
    EXPECT_EQ(calendar.selectedItem(), nullptr);
    EXPECT_EQ(calendar.dataSource().subject(5), QStringLiteral("-"));
}

TEST_F(UserTaskCalendarTest, ReloadsOnlyForAnotherListObject) {
    auto items = std::make_shared<widgets::UserDataSource::Items>();
    widgets::UserTaskCalendar calendar({}, items, first, last);
    calendar.show();
    QTest::qWait(0);
    EXPECT_TRUE(calendar.calendar()->appointments().isEmpty()) << "an empty list, no boxes";
    items->append(item("晨间量表", day.startOfDay()));
    calendar.setItems(items);
    EXPECT_TRUE(calendar.calendar()->appointments().isEmpty()) << "the same object";
    calendar.setItems(std::make_shared<widgets::UserDataSource::Items>(*items));
    ASSERT_EQ(calendar.calendar()->appointments().size(), 1);
    EXPECT_TRUE(calendar.calendar()->appointments()[0].allDay);
    EXPECT_EQ(calendar.calendar()->appointments()[0].color, QColor(0xFF4CAF50));
}

}  // namespace
