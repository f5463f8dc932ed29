#pragma once

#include <QList>
#include <QTextLayout>
#include <QWidget>
#include <memory>

#include "models/agent/page/table_component.h"

namespace widgets {

// A page table painted as one widget: equal columns across the width (the widget's width, else
// the card width when above 0, else 300), the header row on the main colour, alternating row
// fills and grey rules. Cell texts wrap; they are laid out once per column width and only the
// rows inside the painted area are drawn. Rows with fewer cells than headers are padded with
// empty cells, longer ones cut. No headers: the widget takes no space.
class TableComponentWidget : public QWidget {
    Q_OBJECT
public:
    TableComponentWidget(models::TableComponent table, double cardWidth, QWidget* parent = nullptr);
    ~TableComponentWidget() override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, heightForWidth(availableWidth(width()))}; }

    // The text of the cell (row 0 is the header row), padded or cut to the header count.
    QString cellText(int row, int column) const;
    int rowCount() const { return int(_cells.size()); }
    double columnWidth(int width) const;
    // The top of each row and the total height at a width.
    const QList<double>& rowTops(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout;
    double availableWidth(int offered) const;
    const Layout& layoutFor(int width) const;

    models::TableComponent _table;
    double _cardWidth;
    QList<QStringList> _cells;  // header row first
    mutable std::unique_ptr<Layout> _layout;
};

}  // namespace widgets
