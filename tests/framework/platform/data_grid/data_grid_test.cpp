#include "framework/platform/data_grid/data_grid.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "framework/platform/data_grid/data_grid_state_manager.h"

namespace {

using framework::DataGrid;
using framework::DataGridColumn;
using framework::DataGridFrozen;

DataGridColumn column(const char* key, int width, DataGridFrozen frozen = DataGridFrozen::None,
                      bool sortable = false, bool movable = false, bool fill = false) {
    DataGridColumn c;
    c.key = QString::fromLatin1(key);
    c.title = QStringLiteral("T") + c.key;
    c.width = width;
    c.minWidth = 50;
    c.frozen = frozen;
    c.sortable = sortable;
    c.movable = movable;
    c.fill = fill;
    return c;
}

// A name frozen at the start, three plain columns, an action frozen at the end.
class DataGridTest : public testing::Test {
protected:
    void SetUp() override {
        grid.resize(500, 300);
        grid.setContent(
            {column("name", 100, DataGridFrozen::Start), column("a", 200, {}, true, true),
             column("b", 200, {}, true, true), column("c", 200),
             column("action", 80, DataGridFrozen::End)},
            {{"n0", "3", "x", "c0", ""}, {"n1", "1", "z", "c1", ""}, {"n2", "2", "y", "c2", ""}});
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QStringList shownColumn(int column) {
        QStringList texts;
        for (int r = 0; r < grid.rowCount(); ++r) {
            texts.append(grid.view()->model()->index(r, column).data().toString());
        }
        return texts;
    }

    DataGrid grid;
};

TEST_F(DataGridTest, FrozenColumnsStayAtTheirEdgesWhileTheRestScrolls) {
    const QWidget* viewport = grid.view()->viewport();
    ASSERT_TRUE(grid.leadingView()->isVisible());
    ASSERT_TRUE(grid.trailingView()->isVisible());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(grid.leadingView()->isColumnHidden(i), i != 0) << i;
        EXPECT_EQ(grid.trailingView()->isColumnHidden(i), i != 4) << i;
    }
    EXPECT_EQ(grid.leadingView()->geometry().left(), 0);
    EXPECT_EQ(grid.leadingView()->width(), 100);
    EXPECT_EQ(grid.trailingView()->geometry().right() + 1, viewport->width());
    EXPECT_EQ(grid.trailingView()->width(), 80);

    grid.view()->horizontalScrollBar()->setValue(grid.view()->horizontalScrollBar()->maximum());
    EXPECT_EQ(grid.leadingView()->geometry().left(), 0);
    EXPECT_EQ(grid.trailingView()->geometry().right() + 1, viewport->width());
    // Rows scroll together: the overlays follow the main view's vertical offset.
    grid.setRowHeight(200);
    QCoreApplication::processEvents();
    grid.view()->verticalScrollBar()->setValue(150);
    EXPECT_EQ(grid.leadingView()->verticalScrollBar()->value(), 150);
    EXPECT_EQ(grid.trailingView()->verticalScrollBar()->value(), 150);
}

// The frozen name keeps its cells painted while the rest scrolls under it: scrolled, the column
// showed its header over blank cells with the scrolled columns showing through.
TEST_F(DataGridTest, AFrozenColumnKeepsItsCellsWhenTheRestScrollsSideways) {
    QTableView* leading = grid.leadingView();
    const QRect cell = leading->visualRect(leading->model()->index(0, 0));
    ASSERT_FALSE(cell.isEmpty());
    const QPoint inCell = leading->viewport()->mapTo(&grid, cell.center());
    const auto inkAt = [&] {
        // The share of the cell's middle row that is not the ground: the name's glyphs.
        const QImage picture = grid.grab().toImage();
        const QColor ground = picture.pixelColor(inCell.x(), inCell.y() - cell.height() / 2 + 2);
        int ink = 0;
        for (int x = inCell.x() - cell.width() / 2 + 2; x < inCell.x() + cell.width() / 2 - 2;
             ++x) {
            for (int dy = -4; dy <= 4; ++dy) {
                if (picture.pixelColor(x, inCell.y() + dy) != ground) ++ink;
            }
        }
        return ink;
    };
    const int before = inkAt();
    ASSERT_GT(before, 0) << "the name is painted";
    for (const int offset : {40, grid.view()->horizontalScrollBar()->maximum()}) {
        grid.view()->horizontalScrollBar()->setValue(offset);
        QCoreApplication::processEvents();
        EXPECT_EQ(leading->visualRect(leading->model()->index(0, 0)), cell) << offset;
        EXPECT_EQ(inkAt(), before) << "scrolled by " << offset;
    }
}

TEST_F(DataGridTest, SortsThePageOnSortableColumnsOnlyAndKeepsContentRows) {
    EXPECT_FALSE(grid.sortBy("name", Qt::AscendingOrder)) << "frozen";
    EXPECT_FALSE(grid.sortBy("c", Qt::AscendingOrder)) << "not sortable";
    EXPECT_EQ(shownColumn(1), (QStringList{"3", "1", "2"}));

    // A header click sorts ascending, a second one descending.
    const QHeaderView* header = grid.view()->horizontalHeader();
    const QPoint onA(header->sectionViewportPosition(1) + 20, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onA);
    EXPECT_EQ(shownColumn(1), (QStringList{"1", "2", "3"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onA);
    EXPECT_EQ(shownColumn(1), (QStringList{"3", "2", "1"}));

    ASSERT_TRUE(grid.sortBy("b", Qt::AscendingOrder));
    EXPECT_EQ(shownColumn(0), (QStringList{"n0", "n2", "n1"}));
    EXPECT_EQ(grid.contentRow(1), 2);

    // A double click on the frozen name of the second shown row activates content row 2.
    QSignalSpy activated(&grid, &DataGrid::rowActivated);
    QTableView* leading = grid.leadingView();
    const QRect cell = leading->visualRect(leading->model()->index(1, 0));
    // A real double click: a press and release, then the second press as the double click.
    QTest::mouseClick(leading->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(leading->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);

    // New content is shown in its own order.
    grid.setContent(grid.columns(), {{"m0", "9", "q", "", ""}, {"m1", "8", "p", "", ""}});
    EXPECT_EQ(shownColumn(0), (QStringList{"m0", "m1"}));
}

// A keyboard user reaches a row with the arrows and opens it with Return or Enter, once each.
TEST_F(DataGridTest, ReturnOrEnterOnTheCurrentRowActivatesItsContentRow) {
    ASSERT_TRUE(grid.sortBy("a", Qt::AscendingOrder));
    QTableView* view = grid.view();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 1));
    QTest::keyClick(view, Qt::Key_Down);
    QSignalSpy activated(&grid, &DataGrid::rowActivated);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        activated.clear();
        QTest::keyClick(view, key);
        ASSERT_EQ(activated.count(), 1) << key;
        EXPECT_EQ(activated.at(0).at(0).toInt(), 2) << "the second shown row holds a = 2";
    }
}

TEST_F(DataGridTest, MovesStayBetweenTheFrozenColumnsAndTheStateFollowsTheLook) {
    EXPECT_FALSE(grid.moveColumn("a", 0)) << "into the leading frozen column";
    EXPECT_FALSE(grid.moveColumn("b", 4)) << "into the trailing frozen column";
    EXPECT_FALSE(grid.moveColumn("c", 1)) << "not movable";
    EXPECT_FALSE(grid.moveColumn("name", 2)) << "frozen";
    ASSERT_TRUE(grid.moveColumn("a", 3));
    EXPECT_EQ(grid.visualKeys(), (QStringList{"name", "b", "c", "a", "action"}));

    // A drag the grid refuses is undone.
    QHeaderView* header = grid.view()->horizontalHeader();
    header->moveSection(header->visualIndex(3), 1);
    EXPECT_EQ(grid.visualKeys(), (QStringList{"name", "b", "c", "a", "action"}));

    ASSERT_TRUE(grid.sortBy("a", Qt::AscendingOrder));
    const framework::DataGridStateManager state(&grid);
    EXPECT_EQ(state.titles(), (QStringList{"Tname", "Tb", "Tc", "Ta", "Taction"}));
    const QList<framework::DataGridRow> rows = state.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"n1", "z", "c1", "1", ""}));
    EXPECT_EQ(rows[2], (QStringList{"n0", "x", "c0", "3", ""}));

    // Another page under the same columns keeps the arrangement and drops the sort; other
    // columns start over.
    grid.setContent(grid.columns(), {{"m0", "9", "q", "", ""}, {"m1", "8", "p", "", ""}});
    EXPECT_EQ(grid.visualKeys(), (QStringList{"name", "b", "c", "a", "action"}));
    EXPECT_EQ(state.rows().first(), (QStringList{"m0", "q", "", "9", ""}));
    auto columns = grid.columns();
    columns[2].title = QStringLiteral("Tb2");
    grid.setContent(columns, {});
    EXPECT_EQ(grid.visualKeys(), (QStringList{"name", "a", "b", "c", "action"}));
}

TEST(DataGridWidthTest, FillColumnsShareTheSpareWidthAndResizingKeepsTheMinimum) {
    DataGrid grid;
    grid.resize(1000, 300);
    grid.setContent({column("id", 100, {}, false, false, true), column("x", 200),
                     column("y", 200, {}, false, false, true)},
                    {{"1", "2", "3"}});
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const int spare = grid.view()->viewport()->width() - 500;
    ASSERT_GT(spare, 0);
    EXPECT_EQ(grid.columnWidth("x"), 200);
    EXPECT_EQ(grid.columnWidth("id") + grid.columnWidth("y"), 300 + spare);
    EXPECT_LE(std::abs(grid.columnWidth("id") - 100 - (grid.columnWidth("y") - 200)), 1);

    grid.view()->setColumnWidth(1, 10);
    EXPECT_EQ(grid.columnWidth("x"), 50) << "held at its minimum";
    const framework::DataGridStateManager state(&grid);
    EXPECT_TRUE(state.isValid());
}

TEST(DataGridStateManagerTest, IsEmptyOnceTheGridIsGone) {
    auto grid = std::make_unique<DataGrid>();
    grid->setContent({column("a", 100)}, {{"1"}});
    const framework::DataGridStateManager state(grid.get());
    EXPECT_EQ(state.rows().size(), 1);
    grid.reset();
    EXPECT_FALSE(state.isValid());
    EXPECT_TRUE(state.titles().isEmpty());
    EXPECT_TRUE(state.rows().isEmpty());
}

}  // namespace
