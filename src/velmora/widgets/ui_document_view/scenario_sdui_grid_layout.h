#pragma once

#include <QLayout>
#include <QList>

namespace velmora {

// Tiles in equal columns: as many as the width holds at the narrowest tile width (1 to 6), each
// tile as high as its width divided by the aspect ratio. The grid is as high as its rows.
class ScenarioSduiGridLayout : public QLayout {
public:
    ScenarioSduiGridLayout(int minTileWidth, qreal spacing, qreal aspectRatio, QWidget* parent);
    ~ScenarioSduiGridLayout() override;

    static int columnsFor(qreal width, int minTileWidth);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override { return _items.value(index); }
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // The tile size and column count within `width` (contents margins excluded).
    QSizeF tileSize(qreal width, int* columns) const;

    QList<QLayoutItem*> _items;
    int _minTileWidth;
    qreal _spacing;
    qreal _aspectRatio;
};

}  // namespace velmora
