#include "framework/platform/masonry_grid.h"

#include <QVector>
#include <QWidget>
#include <algorithm>

namespace framework {

MasonryGrid::MasonryGrid(int maxColumnWidth, int spacing, QWidget* parent)
    : QLayout(parent), _maxColumnWidth(qMax(1, maxColumnWidth)), _spacing(qMax(0, spacing)) {
    setContentsMargins(0, 0, 0, 0);
}

MasonryGrid::~MasonryGrid() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void MasonryGrid::addItem(QLayoutItem* item) {
    _items.append(item);
    invalidate();
}

QLayoutItem* MasonryGrid::takeAt(int index) {
    if (index < 0 || index >= _items.size()) return nullptr;
    QLayoutItem* item = _items.takeAt(index);
    invalidate();
    return item;
}

int MasonryGrid::columnsFor(int width, int maxColumnWidth, int spacing) {
    if (width <= maxColumnWidth) return 1;
    // n columns of at most maxColumnWidth fill n × max + (n - 1) × spacing.
    const qint64 span = qint64(maxColumnWidth) + spacing;
    return int((qint64(width) + spacing + span - 1) / span);
}

int MasonryGrid::heightForWidth(int width) const {
    if (width != _cachedWidth) {
        _cachedHeight = arrange(QRect(0, 0, width, 0), false);
        _cachedWidth = width;
    }
    return _cachedHeight;
}

void MasonryGrid::invalidate() {
    _cachedWidth = -1;
    QLayout::invalidate();
}

QSize MasonryGrid::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : _items) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size.grownBy(m).boundedTo(
        QSize(_maxColumnWidth + m.left() + m.right(), QWIDGETSIZE_MAX));
}

QSize MasonryGrid::sizeHint() const {
    const int width = _maxColumnWidth;
    return {width, heightForWidth(width)};
}

void MasonryGrid::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int MasonryGrid::arrange(const QRect& outer, bool apply) const {
    const QRect rect = outer.marginsRemoved(contentsMargins());
    if (_items.isEmpty() || rect.width() <= 0) return 0;
    const int columns = columnCount(rect.width());
    const int columnWidth = qMax(1, (rect.width() - (columns - 1) * _spacing) / columns);
    QVector<int> heights(columns, 0);
    for (QLayoutItem* item : _items) {
        if (item->isEmpty()) continue;
        const int column = int(std::min_element(heights.begin(), heights.end()) - heights.begin());
        const int height = item->hasHeightForWidth() ? item->heightForWidth(columnWidth)
                                                     : item->sizeHint().height();
        if (apply) {
            const int x = rect.x() + column * (columnWidth + _spacing);
            const int y = rect.y() + heights[column] + (heights[column] > 0 ? _spacing : 0);
            item->setGeometry(QRect(x, y, columnWidth, height));
        }
        heights[column] += (heights[column] > 0 ? _spacing : 0) + height;
    }
    const QMargins m = contentsMargins();
    return *std::max_element(heights.begin(), heights.end()) + m.top() + m.bottom();
}

}  // namespace framework
