#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

namespace framework {

// Where a column stays while the grid scrolls sideways.
enum class DataGridFrozen { None, Start, End };

// One column of a DataGrid. Frozen columns must sit at the start or the end of the column list.
struct DataGridColumn {
    QString key;
    QString title;
    int width = 200;
    int minWidth = 80;
    DataGridFrozen frozen = DataGridFrozen::None;
    // Its edge can be dragged.
    bool resizable = true;
    // It can be dragged to another place (never into or out of the frozen columns).
    bool movable = false;
    // A header click sorts the rows the grid holds (never on a frozen column).
    bool sortable = false;
    // It takes a share of the spare width when the columns are narrower than the grid.
    bool fill = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

    bool operator==(const DataGridColumn&) const = default;
};

// One row: a cell text per column, in the order of the grid's columns.
using DataGridRow = QStringList;

}  // namespace framework
