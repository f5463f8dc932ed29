#include "framework/platform/virtual_list_view.h"

#include <gtest/gtest.h>

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "framework/platform/virtual_list_delegate.h"
#include "support/run_task.h"

namespace {

using framework::VirtualListView;
using testing_support::waitUntil;

constexpr int kWidth = 400;
constexpr int kScreen = 300;

// Rows of two kinds: a block whose height is its "lines" × 20 at 400 pixels and grows as the
// width shrinks (wrapped text), and a card that is 100 pixels taller while expanded.
struct TestRow {
    QString key;
    int lines = 1;
    int kind = 0;
    quint64 revision = 1;
};

class TestModel : public QAbstractListModel {
public:
    QList<TestRow> rows;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const TestRow& r = rows[index.row()];
        switch (role) {
            case VirtualListView::KeyRole:
                return r.key;
            case VirtualListView::RevisionRole:
                return r.revision;
            case VirtualListView::KindRole:
                return r.kind;
            case Qt::UserRole:
                return r.lines;
            default:
                return {};
        }
    }
    void insert(int at, const QList<TestRow>& fresh) {
        beginInsertRows({}, at, at + static_cast<int>(fresh.size()) - 1);
        for (int k = 0; k < fresh.size(); ++k) rows.insert(at + k, fresh[k]);
        endInsertRows();
    }
    void remove(int at) {
        beginRemoveRows({}, at, at);
        rows.removeAt(at);
        endRemoveRows();
    }
    void reset(const QList<TestRow>& fresh) {
        beginResetModel();
        rows = fresh;
        endResetModel();
    }
    void setLines(int row, int lines) {
        rows[row].lines = lines;
        ++rows[row].revision;
        Q_EMIT dataChanged(index(row), index(row));
    }
};

class TestItem : public QWidget {
public:
    int lines = 0;
    bool expanded = false;
    QRegion painted;  // what it was asked to paint, in its own coordinates
    int shown = 0;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return lines * 20 * kWidth / qMax(1, width) + (expanded ? 100 : 0);
    }
    void setExpanded(bool on) {
        expanded = on;
        updateGeometry();
    }

protected:
    void paintEvent(QPaintEvent* event) override { painted += event->region(); }
    void showEvent(QShowEvent*) override { ++shown; }
};

class TestDelegate : public framework::VirtualListDelegate {
public:
    int created = 0;
    int measured = 0;
    int bound = 0;

    QWidget* createWidget(int, QWidget* parent) override {
        ++created;
        auto* item = new TestItem;
        item->setParent(parent);
        return item;
    }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash& state) override {
        ++bound;
        auto* item = static_cast<TestItem*>(widget);
        item->lines = index.data(Qt::UserRole).toInt();
        item->expanded = state.value("expanded").toBool();
    }
    void releaseWidget(QWidget* widget, QVariantHash& state) override {
        auto* item = static_cast<TestItem*>(widget);
        if (item->expanded) {
            state.insert("expanded", true);
        } else {
            state.remove("expanded");
        }
        item->lines = 0;
        item->expanded = false;
    }
    // A guess made without a width would be far off; the view must make it again.
    int estimateHeight(const QModelIndex&, int width) const override {
        return width > 0 ? 50 : 5000;
    }
    int measureHeight(QWidget* widget, int width) const override {
        ++const_cast<TestDelegate*>(this)->measured;
        return VirtualListDelegate::measureHeight(widget, width);
    }
};

QList<TestRow> makeRows(int count, const QString& prefix = "r") {
    QList<TestRow> rows;
    for (int i = 0; i < count; ++i) rows.append({prefix + QString::number(i), 1 + i % 3, i % 2});
    return rows;
}

class VirtualListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.rows = makeRows(1000);
        view.setDelegate(&delegate);
        view.setModel(&model);
        view.follower().setFollowing(false);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.resize(kWidth + view.verticalScrollBar()->sizeHint().width(), kScreen);
        view.show();
        view.relayout();
    }
    QScrollBar& bar() { return *view.verticalScrollBar(); }
    // The viewport position of a key's live widget.
    int screenTop(const QString& key) {
        QWidget* w = view.liveWidget(key);
        return w ? w->y() : INT_MIN;
    }
    void scrollTo(int value) {
        bar().setValue(value);
        view.relayout();
    }

    TestModel model;
    TestDelegate delegate;
    VirtualListView view;
};

TEST_F(VirtualListViewTest, OnlyRowsNearTheViewportAreLiveAndMeasured) {
    ASSERT_EQ(view.viewport()->width(), kWidth);
    // Rows in one screen above and below hold widgets; the far ones keep their estimate.
    for (int r = 0; r < view.rowCount(); ++r) {
        const bool near = view.rowTop(r) <= 2 * kScreen;
        EXPECT_EQ(view.liveWidget(model.rows[r].key) != nullptr, near) << r;
        EXPECT_EQ(view.isMeasured(r), near) << r;
        if (!near) {
            EXPECT_EQ(view.rowHeight(r), 50) << r;
        }
    }
    scrollTo(bar().maximum());
    ASSERT_TRUE(view.isMeasured(999));
    EXPECT_EQ(view.rowTop(999) + view.rowHeight(999), view.contentHeight());
    EXPECT_EQ(bar().maximum(), view.contentHeight() - kScreen);
}

TEST_F(VirtualListViewTest, ScrollingThroughReusesPooledWidgets) {
    const int createdAtStart = delegate.created;
    for (int value = 0; value < bar().maximum(); value += kScreen / 3) scrollTo(value);
    scrollTo(bar().maximum());
    // Never more widgets than one live window holds (3 screens of rows of 20 to 60 pixels).
    EXPECT_LE(delegate.created, 3 * kScreen / 20 + 2);
    EXPECT_GE(delegate.created, createdAtStart);
    EXPECT_EQ(delegate.created, view.liveCount() + view.pooledCount(0) + view.pooledCount(1));
    // Every child of the viewport is moved (a move event each) on every scroll: the pooled
    // ones are kept elsewhere.
    ASSERT_GT(view.pooledCount(0) + view.pooledCount(1), 0);
    int inViewport = 0;
    for (QObject* child : view.viewport()->children())
        inViewport += dynamic_cast<TestItem*>(child) != nullptr;
    EXPECT_EQ(inViewport, view.liveCount());
}

// A scroll by a third of the viewport, down and back up, binds and shows only the rows that come
// into the live window; the rows that stay keep their widgets, unbound and unshown again.
TEST_F(VirtualListViewTest, AScrollBindsOnlyTheRowsThatComeIntoTheWindow) {
    scrollTo(6000);
    for (const int by : {kScreen / 3, kScreen / 3, -kScreen / 3, -kScreen / 3}) {
        QHash<QString, TestItem*> before;
        for (int r = 0; r < view.rowCount(); ++r) {
            if (auto* w = static_cast<TestItem*>(view.liveWidget(model.rows[r].key)))
                before.insert(model.rows[r].key, w);
        }
        QHash<QString, int> shown;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            shown.insert(it.key(), it.value()->shown);
        const int bound = delegate.bound;
        scrollTo(bar().value() + by);
        int stayed = 0;
        int came = 0;
        for (int r = 0; r < view.rowCount(); ++r) {
            const QString& key = model.rows[r].key;
            auto* w = static_cast<TestItem*>(view.liveWidget(key));
            if (!w) continue;
            if (!before.contains(key)) {
                ++came;
                continue;
            }
            ++stayed;
            EXPECT_EQ(w, before.value(key)) << key.toStdString() << " by " << by;
            EXPECT_EQ(w->shown, shown.value(key)) << key.toStdString() << " by " << by;
        }
        EXPECT_GT(came, 0) << by;
        EXPECT_GT(stayed, came) << by;
        EXPECT_EQ(delegate.bound - bound, came) << by;
    }
}

// A row that grows above the viewport, and rows inserted before it, leave the first visible row
// where it was.
TEST_F(VirtualListViewTest, ChangesAboveTheViewportDoNotMoveWhatIsRead) {
    scrollTo(5000);
    const int firstVisible = view.rowAtOffset(bar().value());
    const QString key = model.rows[firstVisible].key;
    const int before = screenTop(key);

    model.setLines(firstVisible - 3, 12);
    view.relayout();
    EXPECT_EQ(screenTop(key), before);

    model.insert(0, makeRows(20, "new"));
    view.relayout();
    EXPECT_EQ(screenTop(key), before);
}

TEST_F(VirtualListViewTest, ViewStateSurvivesRecyclingAndInsertsBefore) {
    scrollTo(3000);
    const QString key = model.rows[view.rowAtOffset(bar().value() + 10)].key;
    auto* item = static_cast<TestItem*>(view.liveWidget(key));
    ASSERT_NE(item, nullptr);
    const int collapsed = item->height();
    item->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] { return item->height() == collapsed + 100; }));

    scrollTo(bar().maximum());
    ASSERT_EQ(view.liveWidget(key), nullptr);
    model.insert(0, makeRows(5, "before"));
    int row = 0;
    while (model.rows[row].key != key) ++row;
    view.scrollToRow(row);

    auto* again = static_cast<TestItem*>(view.liveWidget(key));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->expanded);
    EXPECT_EQ(view.rowHeight(row), collapsed + 100);
}

TEST_F(VirtualListViewTest, AWidthChangeMeasuresOnlyTheLiveRows) {
    scrollTo(8000);
    const int measuredRow = view.rowAtOffset(bar().value());
    const int oldHeight = view.rowHeight(measuredRow);
    scrollTo(0);
    ASSERT_EQ(view.liveWidget(model.rows[measuredRow].key), nullptr);

    delegate.measured = 0;
    view.resize(view.width() / 2 + 50, kScreen);
    view.relayout();
    const int newWidth = view.viewport()->width();
    // Off-screen rows are scaled by the width ratio until they are seen again.
    EXPECT_FALSE(view.isMeasured(measuredRow));
    EXPECT_EQ(view.rowHeight(measuredRow), oldHeight * kWidth / newWidth);
    EXPECT_LE(delegate.measured, view.liveCount());
    EXPECT_EQ(delegate.measured > 0, true);
}

TEST(VirtualListViewOpeningTest, AListWhoseRowsMeasureTallerThanGuessedOpensAtItsTop) {
    // Rows guessed at 50 measure 60 and more: a list that followed its end by default would
    // open scrolled to the bottom as the measured heights push its end down.
    TestModel model;
    model.rows = makeRows(12);
    for (TestRow& row : model.rows) row.lines = 3;
    TestDelegate delegate;
    VirtualListView view;
    EXPECT_FALSE(view.follower().isFollowing());
    view.setDelegate(&delegate);
    view.setModel(&model);
    view.resize(kWidth, kScreen);
    view.show();
    view.relayout();
    QTest::qWait(framework::EndFollower::kThrottleMs * 3);
    view.relayout();
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

TEST_F(VirtualListViewTest, FollowingTheEndTracksAGrowingLastRow) {
    scrollTo(bar().maximum());
    view.follower().setFollowing(true);
    for (int lines = 2; lines <= 30; ++lines) {
        model.setLines(999, lines);
        view.relayout();
    }
    ASSERT_TRUE(waitUntil(
        [&] { return !view.follower().isScrollPending() && !view.follower().isAnimating(); }));
    EXPECT_EQ(bar().value(), bar().maximum());
    QWidget* last = view.liveWidget(model.rows[999].key);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->geometry().bottom() + 1, kScreen);
}

// A growth step rounds the range up: a last row growing a line at a time moves the view once
// per step, and without the step the view settles on the exact end.
TEST_F(VirtualListViewTest, AGrowthStepAdvancesTheEndInStepsAndSettlesWithoutIt) {
    view.setGrowthStep(100);
    view.relayout();
    scrollTo(bar().maximum());
    EXPECT_EQ(bar().maximum() % 100, 0);
    QList<int> maxima{bar().maximum()};
    for (int lines = 2; lines <= 21; ++lines) {
        model.setLines(999, lines);
        view.relayout();
        if (bar().maximum() != maxima.last()) maxima.append(bar().maximum());
    }
    // 20 lines of 20 pixels: 400 pixels of growth in steps of 100, never a line at a time.
    EXPECT_EQ(maxima.size(), 5);
    for (int i = 1; i < maxima.size(); ++i) EXPECT_EQ(maxima[i] - maxima[i - 1], 100);
    scrollTo(bar().maximum());
    QWidget* last = view.liveWidget(model.rows[999].key);
    ASSERT_NE(last, nullptr);
    EXPECT_LE(last->geometry().bottom() + 1, kScreen);
    EXPECT_GT(last->geometry().bottom() + 1, kScreen - 100);

    view.setGrowthStep(0);
    view.relayout();
    EXPECT_EQ(bar().value(), bar().maximum());
    EXPECT_EQ(last->geometry().bottom() + 1, kScreen);
}

// Scrolling moves what stays in view: only the strip that comes in is painted.
TEST_F(VirtualListViewTest, ScrollingPaintsOnlyWhatComesIntoView) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    scrollTo(3000);
    QCoreApplication::sendPostedEvents();
    const auto live = [&] {
        QList<TestItem*> items;
        for (int r = view.rowAtOffset(bar().value());
             r <= view.rowAtOffset(bar().value() + kScreen); ++r)
            items.append(static_cast<TestItem*>(view.liveWidget(model.rows[r].key)));
        return items;
    };
    for (TestItem* item : live()) item->painted = {};

    const int before = bar().value();
    scrollTo(before + kScreen / 3);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(bar().value(), before + kScreen / 3);
    const int strip = kScreen - kScreen / 3;
    int paintedRows = 0;
    for (TestItem* item : live()) {
        ASSERT_NE(item, nullptr);
        if (item->painted.isEmpty()) continue;
        const QRect onScreen = item->painted.boundingRect().translated(item->pos());
        ++paintedRows;
        EXPECT_GE(onScreen.top(), strip) << "a row painted above the strip, at " << item->y();
    }
    EXPECT_GT(paintedRows, 0);
}

// An overlay stays where it was while the list scrolls under it, above the rows that come in,
// and the scroll still moves what stays: rows paint only the strip that came into view and
// where the overlay stands.
TEST_F(VirtualListViewTest, AnOverlayStaysInPlaceAndTheListStillScrollsUnderIt) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QWidget elsewhere;
    QWidget overlay;
    overlay.setFixedSize(80, 30);
    overlay.setAutoFillBackground(true);
    view.addOverlay(&overlay);
    overlay.move(kWidth - 100, kScreen - 40);
    overlay.show();
    scrollTo(3000);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(overlay.parentWidget(), view.viewport());
    EXPECT_EQ(overlay.pos(), QPoint(kWidth - 100, kScreen - 40));
    QList<TestItem*> live;
    for (int r = view.rowAtOffset(3000); r <= view.rowAtOffset(3000 + kScreen + kScreen / 3); ++r)
        live.append(static_cast<TestItem*>(view.liveWidget(model.rows[r].key)));
    ASSERT_FALSE(live.contains(nullptr));
    for (TestItem* item : live) item->painted = {};

    const int before = bar().value();
    scrollTo(before + kScreen / 3);
    QCoreApplication::sendPostedEvents();
    const int moved = bar().value() - before;
    ASSERT_GT(moved, 0);
    EXPECT_EQ(overlay.pos(), QPoint(kWidth - 100, kScreen - 40));
    const QObjectList& stack = view.viewport()->children();
    for (int r = view.rowAtOffset(bar().value()); r <= view.rowAtOffset(bar().value() + kScreen);
         ++r) {
        auto* item = static_cast<TestItem*>(view.liveWidget(model.rows[r].key));
        ASSERT_NE(item, nullptr);
        EXPECT_LT(stack.indexOf(item), stack.indexOf(&overlay)) << "row " << r;
    }
    const QRegion allowed = QRegion(0, kScreen - moved, kWidth, moved) + overlay.geometry() +
                            overlay.geometry().translated(0, -moved);
    for (TestItem* item : live) {
        const QRegion outside = item->painted.translated(item->pos()) - allowed;
        EXPECT_TRUE(outside.isEmpty()) << "a row painted at " << outside.boundingRect().y();
    }

    // Given another parent, it is no overlay any more and scrolls nothing.
    overlay.setParent(&elsewhere);
    scrollTo(3000);
    EXPECT_EQ(overlay.pos(), QPoint(kWidth - 100, kScreen - 40));
}

// A hidden list moves no pixels and no rows when it scrolls: its overlay stays put too.
TEST_F(VirtualListViewTest, AnOverlayStaysInPlaceWhileAHiddenListScrolls) {
    QWidget overlay;
    overlay.setFixedSize(80, 30);
    view.addOverlay(&overlay);
    overlay.move(kWidth - 100, kScreen - 40);
    overlay.show();
    view.hide();
    scrollTo(3000);
    view.show();
    view.relayout();
    EXPECT_EQ(overlay.pos(), QPoint(kWidth - 100, kScreen - 40));
    const int top = view.rowAtOffset(bar().value());
    EXPECT_EQ(screenTop(model.rows[top].key), view.rowTop(top) - bar().value());
}

TEST_F(VirtualListViewTest, AResetKeepsStateOnlyForKeysThatRemain) {
    scrollTo(0);
    auto* item = static_cast<TestItem*>(view.liveWidget("r1"));
    ASSERT_NE(item, nullptr);
    item->setExpanded(true);
    view.saveViewState();
    ASSERT_TRUE(view.viewState("r1").value("expanded").toBool());

    model.reset(makeRows(10, "other"));
    view.relayout();
    EXPECT_TRUE(view.viewState("r1").isEmpty());
    EXPECT_EQ(view.rowCount(), 10);
    EXPECT_EQ(view.contentHeight(), view.rowTop(9) + view.rowHeight(9));
}

// Animated rows: an inserted row grows from nothing to its height, a removed live row leaves a
// ghost that shrinks to nothing before its space closes, and model rows map around the ghosts.
TEST_F(VirtualListViewTest, AnimatedRowsGrowInAndShrinkOutAroundTheirGhosts) {
    view.setAnimatesRows(true);
    model.reset(makeRows(5));
    view.relayout();
    const qint64 fullHeight = view.contentHeight();

    model.insert(2, {{"fresh", 3, 0}});
    view.relayout();
    EXPECT_EQ(view.rowHeight(2), 0);
    EXPECT_LT(view.heightFactor("fresh"), 1.0);
    ASSERT_TRUE(waitUntil([&] { return !view.isAnimating(); }));
    view.relayout();
    EXPECT_EQ(view.heightFactor("fresh"), 1.0);
    EXPECT_EQ(view.rowHeight(2), 60);
    EXPECT_EQ(view.contentHeight(), fullHeight + 60);
    ASSERT_NE(view.liveWidget("fresh"), nullptr);
    EXPECT_TRUE(view.liveWidget("fresh")->mask().isEmpty());

    // The removed row's place is kept by its ghost; a row inserted behind it binds the right
    // model row.
    model.remove(1);
    EXPECT_EQ(view.ghostCount(), 1);
    EXPECT_EQ(view.rowCount(), 6);
    model.insert(3, {{"late", 1, 1}});
    view.relayout();
    EXPECT_EQ(view.rowOfKey("late"), 4);
    ASSERT_TRUE(waitUntil([&] { return !view.isAnimating(); }));
    view.relayout();
    EXPECT_EQ(view.ghostCount(), 0);
    EXPECT_EQ(view.rowCount(), model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r) EXPECT_EQ(view.rowOfKey(model.rows[r].key), r) << r;
    EXPECT_EQ(view.contentHeight(), fullHeight + 60 + 20 - 40);
}

TEST_F(VirtualListViewTest, ARowRemovedWhileGrowingShrinksFromWhereItGot) {
    view.setAnimatesRows(true);
    model.reset(makeRows(3));
    view.relayout();
    model.insert(3, {{"brief", 2, 0}});
    view.relayout();
    model.remove(3);
    EXPECT_EQ(view.ghostCount(), 1);
    EXPECT_LE(view.rowHeight(3), 40);
    ASSERT_TRUE(waitUntil([&] { return !view.isAnimating(); }));
    view.relayout();
    EXPECT_EQ(view.rowCount(), 3);
    // A reset drops every animation at once.
    model.insert(0, {{"again", 1, 0}});
    model.reset(makeRows(2));
    EXPECT_FALSE(view.isAnimating());
    EXPECT_EQ(view.rowCount(), 2);
}

TEST_F(VirtualListViewTest, AShortListAlignedToTheBottomStandsAtTheViewportsFoot) {
    model.reset(makeRows(3));  // 20 + 40 + 60 pixels
    view.setAlignedToBottom(true);
    view.relayout();
    EXPECT_EQ(screenTop("r0"), kScreen - 120);
    EXPECT_EQ(screenTop("r2"), kScreen - 60);
    // A list taller than the viewport starts at its top as before.
    model.reset(makeRows(20));
    view.relayout();
    EXPECT_EQ(screenTop("r0"), 0);
}

// A conversation at its end keeps its end while its last row grows, in the layout itself: the
// row paints where it ends up, once a frame, and no scroll is left to move it up later.
TEST_F(VirtualListViewTest, AListAlignedToTheBottomKeepsItsEndAsItsLastRowGrows) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setAlignedToBottom(true);
    view.follower().setFollowing(true);
    for (const int step : {0, VirtualListView::kStreamGrowthStep}) {
        SCOPED_TRACE(step);
        view.setGrowthStep(step);
        view.relayout();
        scrollTo(bar().maximum());
        QCoreApplication::sendPostedEvents();
        auto* last = static_cast<TestItem*>(view.liveWidget(model.rows[999].key));
        ASSERT_NE(last, nullptr);
        for (int grown = 0; grown < 8; ++grown) {
            model.setLines(999, model.rows[999].lines + 3);
            view.relayout();
            EXPECT_EQ(bar().value(), bar().maximum());
            EXPECT_FALSE(view.follower().isScrollPending());
            const int bottom = last->geometry().bottom() + 1;
            EXPECT_LE(bottom, kScreen);
            EXPECT_GT(bottom, kScreen - qMax(1, step));
            QCoreApplication::sendPostedEvents();
        }
        last->painted = {};
        QTest::qWait(framework::EndFollower::kThrottleMs * 2);
        EXPECT_TRUE(last->painted.isEmpty()) << "the row was painted again after its frame";
    }
}

// A list first sized while its window renders unshown makes its rows after that render: rows
// made during it kept Qt's updates off for good and never painted.
TEST(VirtualListViewRender, RowsOfAListSizedDuringARenderPaint) {
    TestModel model;
    model.rows = makeRows(20);
    TestDelegate delegate;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* view = new VirtualListView;
    column->addWidget(view);
    view->setDelegate(&delegate);
    view->setModel(&model);
    window.resize(kWidth + 40, kScreen);
    QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&picture);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    ASSERT_GT(view->liveCount(), 0);
    for (const TestRow& row : model.rows) {
        if (QWidget* item = view->liveWidget(row.key)) {
            EXPECT_TRUE(item->updatesEnabled()) << row.key.toStdString();
        }
    }
}

}  // namespace
