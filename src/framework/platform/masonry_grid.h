#pragma once

#include <QLayout>
#include <QList>

namespace framework {

// Lays items out in equal columns, each next item at the foot of the shortest column (the
// leftmost of equals). The column count is the fewest that keeps a column no wider than
// `maxColumnWidth`, with `spacing` between columns and between items; an item takes its height
// for the column width when it has one, else its size hint's height. Relaid out on every
// geometry change, so a resize re-flows the columns. The height for the last asked width is
// kept until the layout is invalidated (an item added, taken, shown or hidden).
class MasonryGrid : public QLayout {
public:
    MasonryGrid(int maxColumnWidth, int spacing, QWidget* parent = nullptr);
    ~MasonryGrid() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override { return _items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

    // At least 1.
    int columnCount(int width) const { return columnsFor(width, _maxColumnWidth, _spacing); }
    // The columns of `width` whose columns are at most `maxColumnWidth` wide, `spacing` apart.
    static int columnsFor(int width, int maxColumnWidth, int spacing);

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> _items;
    int _maxColumnWidth;
    int _spacing;
    mutable int _cachedWidth = -1;
    mutable int _cachedHeight = 0;
};

}  // namespace framework
