#include "framework/platform/virtual_masonry_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "framework/platform/keyed_cards.h"
#include "framework/platform/masonry_grid.h"

namespace {

using framework::KeyedCards;
using framework::VirtualMasonryGrid;

constexpr int kColumn = 200;
constexpr int kSpacing = 10;
// The estimate is off on purpose: every item's place must come from its measured height.
constexpr int kEstimate = 90;

// An item's height: uneven, so the columns fill unevenly.
int heightOf(qsizetype source) { return 40 + int(source * 37 % 5) * 30; }

// A card with one button, the Tab stop of its item.
class Card : public QWidget {
public:
    explicit Card(QWidget* parent) : QWidget(parent), button(new QPushButton(this)) {
        button->setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override { return {kColumn, height}; }
    int height = 0;
    qsizetype source = -1;
    QPushButton* button;
};

// N items over a grid 410 pixels wide (two columns) and 300 high, in a window with a field
// before the grid and one after it.
class VirtualMasonryGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(grid);
        column->addWidget(after);
        grid->setFixedSize(410, 300);
        grid->setDelegate(&cards);
        grid->setModel(&cards);
        setCount(1000);
        window.show();
        grid->relayout();
    }

    void setCount(int count, int except = -1) {
        QList<KeyedCards::Entry> entries;
        for (int i = 0; i < count; ++i) {
            if (i != except) entries.append({QStringLiteral("k%1").arg(i), 1, 0, i});
        }
        cards.setEntries(entries);
        grid->relayout();
    }

    // The keys of the live widgets that meet the viewport.
    QSet<QString> keysInView() const {
        QSet<QString> out;
        for (QWidget* w : grid->liveWidgets()) {
            if (w->geometry().intersects(grid->viewport()->rect()))
                out.insert(QStringLiteral("k%1").arg(static_cast<Card*>(w)->source));
        }
        return out;
    }

    int scrollTo(int value) {
        grid->verticalScrollBar()->setValue(value);
        grid->relayout();
        return grid->verticalScrollBar()->value();
    }

    QHash<qsizetype, int> binds;
    QHash<qsizetype, int> heights;
    int created = 0;
    KeyedCards cards{{
        .create =
            [this](int, QWidget* parent) {
                ++created;
                return new Card(parent);
            },
        .bind =
            [this](QWidget* widget, const KeyedCards::Entry& entry) {
                auto* card = static_cast<Card*>(widget);
                card->source = entry.source;
                card->height = heights.value(entry.source, heightOf(entry.source));
                ++binds[entry.source];
            },
        .release = [](QWidget* widget) { static_cast<Card*>(widget)->source = -1; },
        .estimate = [](const KeyedCards::Entry&, int) { return kEstimate; },
    }};
    QWidget window;
    QLineEdit* before = new QLineEdit;
    VirtualMasonryGrid* grid = new VirtualMasonryGrid(kColumn, kSpacing);
    QLineEdit* after = new QLineEdit;
};

TEST_F(VirtualMasonryGridTest, PlacesItemsAsTheMasonryLayoutDoes) {
    setCount(40);
    QWidget host;
    auto* layout = new framework::MasonryGrid(kColumn, kSpacing, &host);
    QList<QWidget*> widgets;
    for (int i = 0; i < 40; ++i) {
        auto* w = new Card(&host);
        w->height = heightOf(i);
        layout->addWidget(w);
        widgets.append(w);
    }
    const int width = grid->viewport()->width();
    layout->setGeometry(QRect(0, 0, width, layout->heightForWidth(width)));
    ASSERT_EQ(grid->columnCount(), 2);
    // Scrolled through, so every item is measured.
    for (int value = 0; value <= grid->verticalScrollBar()->maximum(); value += 100)
        scrollTo(value);
    scrollTo(grid->verticalScrollBar()->maximum());
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(grid->isMeasured(i)) << i;
        EXPECT_EQ(grid->itemRect(i), widgets[i]->geometry()) << "item " << i;
    }
    EXPECT_EQ(grid->contentHeight(), layout->heightForWidth(width));
}

TEST_F(VirtualMasonryGridTest, LiveWidgetsStayFewWhereverTheGridIsScrolledAndEveryItemShows) {
    QSet<QString> seen;
    int mostLive = 0;
    const int end = grid->verticalScrollBar()->maximum();
    ASSERT_GT(end, 10'000);
    for (int value = 0;; value += 250) {
        const int at = scrollTo(qMin(value, grid->verticalScrollBar()->maximum()));
        mostLive = qMax(mostLive, grid->liveCount());
        for (QWidget* w : grid->liveWidgets()) EXPECT_TRUE(w->isVisible());
        seen += keysInView();
        if (at >= grid->verticalScrollBar()->maximum()) break;
    }
    EXPECT_EQ(seen.size(), 1000) << "every item comes into view on the way down";
    // Two columns over two screens of items at least 40 high, with room for the measuring.
    EXPECT_LE(mostLive, 40);
    EXPECT_LE(created, 50) << "widgets are reused, not made per item";
    EXPECT_LE(grid->liveCount() + grid->pooledCount(0), created);
}

TEST_F(VirtualMasonryGridTest, FilteringChangesTheItemsAndKeepsTheWidgetsOfThoseThatStay) {
    scrollTo(0);
    const QList<QWidget*> liveBefore = grid->liveWidgets();
    ASSERT_FALSE(liveBefore.isEmpty());
    const QWidget* first = grid->liveWidget(QStringLiteral("k0"));
    const int bindsOfFirst = binds.value(0);

    // Every odd item leaves.
    QList<KeyedCards::Entry> entries;
    for (int i = 0; i < 1000; i += 2) entries.append({QStringLiteral("k%1").arg(i), 1, 0, i});
    cards.setEntries(entries);
    grid->relayout();
    EXPECT_EQ(grid->itemCount(), 500);
    EXPECT_EQ(grid->liveWidget(QStringLiteral("k0")), first);
    EXPECT_EQ(binds.value(0), bindsOfFirst) << "an item that stays is not bound again";
    EXPECT_EQ(grid->liveWidget(QStringLiteral("k1")), nullptr);
    EXPECT_LE(grid->liveCount(), 40);
    for (QWidget* w : grid->liveWidgets()) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(static_cast<Card*>(w)->source % 2, 0);
    }

    cards.setEntries({});
    grid->relayout();
    EXPECT_EQ(grid->liveCount(), 0);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
}

TEST_F(VirtualMasonryGridTest, AChangedItemIsBoundAndMeasuredAloneAndTheFirstVisibleItemStays) {
    // The first item across the viewport's top line is the one that stays.
    const Card* top = nullptr;
    for (int value = 3000; !top && value < 3100; value += 5) {
        scrollTo(value);
        for (QWidget* w : grid->liveWidgets()) {
            if (!top && w->y() <= 0 && w->geometry().bottom() >= 0) top = static_cast<Card*>(w);
        }
    }
    ASSERT_NE(top, nullptr);
    const QList<QWidget*> live = grid->liveWidgets();
    const qsizetype topSource = top->source;
    const int topY = top->y();
    // An item above the viewport, in the live window, grows.
    int changed = -1;
    for (QWidget* w : live) {
        if (w->geometry().bottom() < 0) changed = int(static_cast<Card*>(w)->source);
    }
    ASSERT_GE(changed, 0);
    const QHash<qsizetype, int> bindsBefore = binds;
    QSet<qsizetype> liveBefore;
    for (QWidget* w : live) liveBefore.insert(static_cast<Card*>(w)->source);
    heights[changed] = heightOf(changed) + 55;
    cards.touch(changed);
    grid->relayout();

    // Items that were live and stay live keep their binding; only the changed one is bound.
    for (QWidget* w : grid->liveWidgets()) {
        const qsizetype source = static_cast<Card*>(w)->source;
        if (source != changed && liveBefore.contains(source)) {
            EXPECT_EQ(binds.value(source), bindsBefore.value(source)) << source;
        }
    }
    EXPECT_EQ(binds.value(changed), bindsBefore.value(changed) + 1);
    EXPECT_EQ(grid->itemRect(changed).height(), heightOf(changed) + 55);
    const QWidget* still = grid->liveWidget(QStringLiteral("k%1").arg(topSource));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->y(), topY) << "what the user looked at stays where it was";
}

TEST_F(VirtualMasonryGridTest, ALiveCardThatGrowsByItselfIsMeasuredAgain) {
    auto* card = static_cast<Card*>(grid->liveWidget(QStringLiteral("k0")));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(grid->itemRect(0).height(), heightOf(0));
    const int bindsBefore = binds.value(0);

    card->height = heightOf(0) + 70;  // as an expanded text grows its card
    card->updateGeometry();
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid->itemRect(0).height() == heightOf(0) + 70; }));
    EXPECT_EQ(binds.value(0), bindsBefore) << "measured, not bound again";
    for (int i = 1; i < 20; ++i)
        EXPECT_FALSE(grid->itemRect(i).intersects(grid->itemRect(0))) << "the items below move";
    EXPECT_EQ(grid->liveWidget(QStringLiteral("k0"))->height(), heightOf(0) + 70);
}

TEST_F(VirtualMasonryGridTest, AResizeReflowsTheColumnsAndKeepsTheLiveWidgetsFew) {
    struct Case {
        int width;
        int columns;
    };
    for (const Case& c : {Case{200, 1}, Case{620, 3}, Case{830, 4}, Case{410, 2}}) {
        grid->setFixedWidth(c.width);
        grid->relayout();
        scrollTo(5000);
        EXPECT_EQ(grid->columnCount(), c.columns) << c.width;
        EXPECT_LE(grid->liveCount(), 20 * c.columns) << c.width;
        for (QWidget* w : grid->liveWidgets()) {
            const int item = grid->itemOfWidget(w);
            EXPECT_EQ(w->width(), grid->columnWidth());
            EXPECT_EQ(w->geometry(),
                      grid->itemRect(item).translated(0, -grid->verticalScrollBar()->value()));
        }
        EXPECT_FALSE(keysInView().isEmpty()) << c.width;
    }
}

TEST_F(VirtualMasonryGridTest, TabGoesThroughEveryItemInOrderAndLeavesAtTheEnds) {
    setCount(60);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(qobject_cast<QPushButton*>(focus))
            << focus->metaObject()->className() << (focus == before) << (focus == after)
            << grid->focusPolicy() << grid->itemCount() << grid->liveCount();
        const auto* card = qobject_cast<QPushButton*>(focus)
                               ? static_cast<const Card*>(focus->parentWidget())
                               : nullptr;
        ASSERT_NE(card, nullptr) << "step " << i;
        EXPECT_EQ(card->source, i);
        EXPECT_TRUE(grid->viewport()->rect().contains(card->geometry())) << "item " << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    ASSERT_TRUE(qobject_cast<QPushButton*>(QApplication::focusWidget()));
    EXPECT_EQ(static_cast<const Card*>(QApplication::focusWidget()->parentWidget())->source, 59);
    for (int i = 58; i >= 0; --i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(static_cast<const Card*>(QApplication::focusWidget()->parentWidget())->source, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(VirtualMasonryGridTest, TheFocusedItemStaysLiveWhenScrolledAway) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    scrollTo(0);
    auto* card = static_cast<Card*>(grid->liveWidget(QStringLiteral("k0")));
    ASSERT_NE(card, nullptr);
    card->button->setFocus();
    scrollTo(20'000);
    EXPECT_EQ(grid->liveWidget(QStringLiteral("k0")), card);
    EXPECT_TRUE(card->button->hasFocus());
    QTest::keyClick(card->button, Qt::Key_Tab);
    const auto* next = static_cast<const Card*>(QApplication::focusWidget()->parentWidget());
    EXPECT_EQ(next->source, 1);
    EXPECT_TRUE(grid->viewport()->rect().contains(next->geometry()));
}

// A card made again in a live slot for a changed entry has its own height at once, taller or
// shorter, without an event-loop turn.
// A grid first sized while its window renders unshown (a graphics effect drawing its source, a
// grab) makes its items after that render: Qt sends the pending resize with updates off, and
// items made then kept their updates off for good, so they never painted.
TEST(VirtualMasonryGridRender, ItemsOfAGridSizedDuringARenderPaint) {
    KeyedCards cards{{
        .create = [](int, QWidget* parent) { return new Card(parent); },
        .bind = [](QWidget* widget,
                   const KeyedCards::Entry&) { static_cast<Card*>(widget)->height = 60; },
        .release = [](QWidget*) {},
        .estimate = [](const KeyedCards::Entry&, int) { return kEstimate; },
    }};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* grid = new VirtualMasonryGrid(kColumn, kSpacing);
    column->addWidget(grid);
    grid->setDelegate(&cards);
    grid->setModel(&cards);
    QList<KeyedCards::Entry> entries;
    for (int i = 0; i < 10; ++i) entries.append({QStringLiteral("k%1").arg(i), 1, 0, i});
    cards.setEntries(entries);
    window.resize(430, 320);
    QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&picture);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    ASSERT_FALSE(grid->liveWidgets().isEmpty());
    for (QWidget* item : grid->liveWidgets()) EXPECT_TRUE(item->updatesEnabled());
}

TEST(VirtualMasonryGridCardSlots, ACardMadeAgainInALiveSlotIsMeasuredAtOnce) {
    QWidget window;
    auto* grid = new VirtualMasonryGrid(kColumn, kSpacing, &window);
    grid->setFixedSize(410, 300);
    int tall = 50;
    KeyedCards cards(KeyedCards::madePerEntry(
        [&tall](const KeyedCards::Entry&) -> QWidget* {
            auto* card = new Card(nullptr);
            card->height = tall;
            return card;
        },
        kEstimate));
    grid->setDelegate(&cards);
    grid->setModel(&cards);
    cards.setEntries({{QStringLiteral("k0"), 1, 0, 0}});
    window.show();
    grid->relayout();
    ASSERT_EQ(grid->itemRect(0).height(), 50);
    for (int height : {120, 30}) {
        SCOPED_TRACE(height);
        tall = height;
        cards.touch(0);
        grid->relayout();
        EXPECT_EQ(grid->itemRect(0).height(), height);
    }
}

}  // namespace
