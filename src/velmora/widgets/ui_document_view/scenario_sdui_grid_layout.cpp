#include "velmora/widgets/ui_document_view/scenario_sdui_grid_layout.h"

#include <QWidget>
#include <cmath>

namespace velmora {

ScenarioSduiGridLayout::ScenarioSduiGridLayout(int minTileWidth, qreal spacing, qreal aspectRatio,
                                               QWidget* parent)
    : QLayout(parent), _minTileWidth(minTileWidth), _spacing(spacing), _aspectRatio(aspectRatio) {
    setContentsMargins(0, 0, 0, 0);
}

ScenarioSduiGridLayout::~ScenarioSduiGridLayout() { qDeleteAll(_items); }

int ScenarioSduiGridLayout::columnsFor(qreal width, int minTileWidth) {
    const qreal columns = std::floor(width / minTileWidth);
    return columns < 1 ? 1 : columns > 6 ? 6 : int(columns);
}

void ScenarioSduiGridLayout::addItem(QLayoutItem* item) { _items.append(item); }

QLayoutItem* ScenarioSduiGridLayout::takeAt(int index) {
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

QSizeF ScenarioSduiGridLayout::tileSize(qreal width, int* columns) const {
    *columns = columnsFor(width, _minTileWidth);
    const qreal tileWidth = qMax<qreal>(0, (width - (*columns - 1) * _spacing) / *columns);
    return {tileWidth, tileWidth / _aspectRatio};
}

int ScenarioSduiGridLayout::heightForWidth(int width) const {
    if (_items.isEmpty()) return 0;
    const QMargins margins = contentsMargins();
    int columns = 1;
    const QSizeF tile = tileSize(width - margins.left() - margins.right(), &columns);
    const qsizetype rows = (_items.size() + columns - 1) / columns;
    return qCeil(rows * tile.height() + (rows - 1) * _spacing) + margins.top() + margins.bottom();
}

QSize ScenarioSduiGridLayout::sizeHint() const {
    return {_minTileWidth, heightForWidth(_minTileWidth)};
}

QSize ScenarioSduiGridLayout::minimumSize() const { return {0, 0}; }

void ScenarioSduiGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    int columns = 1;
    const QSizeF tile = tileSize(area.width(), &columns);
    for (qsizetype i = 0; i < _items.size(); ++i) {
        const qsizetype row = i / columns;
        const qsizetype column = i % columns;
        const QRectF cell(area.left() + column * (tile.width() + _spacing),
                          area.top() + row * (tile.height() + _spacing), tile.width(),
                          tile.height());
        _items[i]->setGeometry(cell.toRect());
    }
}

}  // namespace velmora
