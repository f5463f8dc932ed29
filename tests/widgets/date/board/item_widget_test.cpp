#include "widgets/date/board/item_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "support/print_to.h"
#include "widgets/date/local_day.h"

namespace {

using date_test::day;
using widgets::BoardPickerItemOption;
using widgets::DateType;
using widgets::ItemWidget;

// One wheel of a column in a window beside a button to move the focus to, with its reports.
struct WheelFixture {
    explicit WheelFixture(DateType type, QDateTime date, bool wide = false)
        : option(BoardPickerItemOption::init(type, date)) {
        window.resize(200, 400);
        auto* column = new QVBoxLayout(&window);
        other = new QPushButton("other", &window);
        column->addWidget(other);
        wheel = new ItemWidget({.option = &option,
                                .onChange = [this](int index) { reports.append(index); },
                                .foregroundColor = Qt::white,
                                .textColor = Qt::black,
                                .showedKeyboard = [this] { return keyboardShown; },
                                .wide = wide},
                               &window);
        wheel->setFixedHeight(wheel->wheelCount() * ItemWidget::itemExtent);
        column->addWidget(wheel);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void edit(const QString& text) {
        QTest::mouseClick(wheel, Qt::LeftButton, {}, wheel->rect().center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return wheel->textField()->hasFocus(); }, 1000));
        wheel->textField()->clear();
        QTest::keyClicks(wheel->textField(), text);
    }
    bool settled() { return !wheel->isAnimating() && !reports.isEmpty(); }

    BoardPickerItemOption option;
    QWidget window;
    QPushButton* other;
    ItemWidget* wheel;
    QList<int> reports;
    bool keyboardShown = false;
};

TEST(ItemWidget, TypedMinuteMovesTheWheelAndIsReportedWhenItStops) {
    WheelFixture f(DateType::minute, day(2024, 5, 10, 7, 45));
    EXPECT_EQ(f.wheel->wheelCount(), 5);
    f.edit("05");
    EXPECT_TRUE(f.wheel->isTextEditing());
    EXPECT_EQ(f.wheel->selectedIndex(), 45) << "nothing moves before the debounce";
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.settled(); }, 2000));
    EXPECT_EQ(f.reports, QList<int>({5}));
    EXPECT_EQ(f.wheel->shownIndex(), 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.wheel->textField()->text() == "5"; }, 2000));
}

TEST(ItemWidget, CommitsOnLeavingTheField) {
    const struct {
        const char* what;
        DateType type;
        QString typed;
        QList<int> reports;
        bool flashes;
    } cases[] = {
        {"empty", DateType::month, "", {}, false},
        {"not listed", DateType::month, "13", {4}, true},
        {"listed", DateType::month, "7", {6}, false},
    };
    for (const auto& c : cases) {
        WheelFixture f(c.type, day(2024, 5, 10, 7, 45));
        f.edit(c.typed);
        f.other->setFocus();
        const QString shown = c.typed == "7" ? "7" : "5";
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.wheel->textField()->text() == shown; }, 1000))
            << c.what;
        EXPECT_EQ(
            QTest::qWaitFor([&] { return f.wheel->correctColor() != QColor(Qt::white); }, 150),
            c.flashes)
            << c.what;
        QTest::qWait(300);
        EXPECT_EQ(f.reports.mid(0, 1), c.reports) << c.what;
        if (c.flashes) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return f.wheel->correctColor() == QColor(Qt::white); }, 2000))
                << "the band returns to its colour";
        }
    }
}

TEST(ItemWidget, FieldLengthsByColumn) {
    EXPECT_EQ(WheelFixture(DateType::year, day(2024, 5, 10)).wheel->textField()->maxLength(), 4);
    EXPECT_EQ(WheelFixture(DateType::day, day(2024, 5, 10)).wheel->textField()->maxLength(), 2);
}

TEST(ItemWidget, TapsOffTheCentreMoveByRows) {
    const struct {
        bool keyboard;
        int y;
        int moved;
    } cases[] = {{false, 198, 2}, {false, 150, 1}, {true, 140, 2}, {false, 22, -2}};
    for (const auto& c : cases) {
        WheelFixture f(DateType::hour, day(2024, 5, 10, 12));
        f.keyboardShown = c.keyboard;
        QTest::mouseClick(f.wheel, Qt::LeftButton, {}, QPoint(30, c.y));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.settled(); }, 2000));
        EXPECT_EQ(f.wheel->selectedIndex(), 12 + c.moved) << c.y;
        EXPECT_FALSE(f.wheel->isTextEditing());
    }
    WheelFixture edge(DateType::hour, day(2024, 5, 10, 0));
    QTest::mouseClick(edge.wheel, Qt::LeftButton, {}, QPoint(30, 22));
    QTest::qWait(300);
    EXPECT_TRUE(edge.reports.isEmpty()) << "a row above the first is ignored";
}

TEST(ItemWidget, ScrollingTheWheelFollowsTheListAndStopsOnARow) {
    WheelFixture f(DateType::day, day(2024, 1, 31), true);
    EXPECT_EQ(f.wheel->wheelCount(), 7);
    f.option.updateDayMap(day(2024, 4, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.settled(); }, 2000));
    EXPECT_EQ(f.wheel->map().size(), 30);
    EXPECT_EQ(f.wheel->shownIndex(), 29);
    f.reports.clear();
    f.option.updateList(day(2024, 4, 1));  // same index: no animation
    EXPECT_FALSE(f.wheel->isAnimating());
    // A drag of 100 px comes to rest two rows up.
    const QPoint start = f.wheel->rect().center();
    QTest::mousePress(f.wheel, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, 50)), QPointF(), Qt::LeftButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(f.wheel, &move);
    QMouseEvent move2(QEvent::MouseMove, QPointF(start + QPoint(0, 100)), QPointF(), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(f.wheel, &move2);
    QTest::mouseRelease(f.wheel, Qt::LeftButton, {}, start + QPoint(0, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.settled(); }, 2000));
    EXPECT_EQ(f.reports, QList<int>({27}));
    EXPECT_EQ(f.wheel->textField()->text(), "28");
}

// A drag of 100 px upward spread over `ms`, with the events' own timestamps.
void dragUp(ItemWidget* wheel, qint64 ms) {
    const QPointF start = wheel->rect().center();
    const auto send = [wheel](QEvent::Type type, QPointF at, qint64 time) {
        QMouseEvent e(type, at, wheel->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        e.setTimestamp(quint64(time));
        QApplication::sendEvent(wheel, &e);
    };
    send(QEvent::MouseButtonPress, start, 1000);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, start - QPointF(0, 25 * step), 1000 + ms * step / 4);
    send(QEvent::MouseButtonRelease, start - QPointF(0, 100), 1000 + ms);
}

TEST(ItemWidget, AFastDragFlingsOnAndStillRestsOnARow) {
    struct Case {
        qint64 ms;
        bool flings;
    };
    for (const Case& c : {Case{400, false}, Case{20, true}}) {
        SCOPED_TRACE(c.ms);
        WheelFixture f(DateType::minute, day(2024, 5, 10, 7, 0));
        dragUp(f.wheel, c.ms);
        EXPECT_EQ(f.wheel->isFlinging(), c.flings);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.settled(); }, 3000));
        ASSERT_EQ(f.reports.size(), 1);
        if (c.flings) {
            EXPECT_GT(f.reports.first(), 10) << "momentum carries it past the drag";
        } else {
            EXPECT_EQ(f.reports.first(), 2);
        }
        EXPECT_EQ(f.wheel->shownIndex(), f.reports.first());
        EXPECT_EQ(f.wheel->textField()->text(), QString::number(f.reports.first()));
    }
}

TEST(ItemWidget, PendingTimersDieWithTheWheel) {
    auto f = std::make_unique<WheelFixture>(DateType::minute, day(2024, 5, 10, 7, 45));
    f->edit("05");
    delete f->wheel;
    QTest::qWait(400);
    EXPECT_TRUE(f->reports.isEmpty());
    EXPECT_EQ(f->option.state(), nullptr);
}

}  // namespace
