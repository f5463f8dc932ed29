#pragma once

#include <QLayout>
#include <QList>

namespace framework {

// Lays items out left to right and wraps onto further runs; by default each run starts at the
// left and items sit at the top of their run (setRunAlignment: Qt::AlignHCenter centres each run,
// an alignment without Qt::AlignTop centres items across their run). An item wider than the
// layout is narrowed to it and, when it has a height for width, takes that height. Its contents
// margins (none unless set) stand around the runs.
class FlowLayout : public QLayout {
public:
    FlowLayout(double spacing, double runSpacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override { return _items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    void setRunAlignment(Qt::Alignment alignment) { _runAlignment = alignment; }

private:
    int arrange(const QRect& rect, bool apply) const;
    QSize itemSize(const QLayoutItem* item, int available) const;

    QList<QLayoutItem*> _items;
    double _spacing;
    double _runSpacing;
    Qt::Alignment _runAlignment = Qt::AlignLeft | Qt::AlignTop;
};

}  // namespace framework
