#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "framework/platform/data_grid/data_grid_column.h"

namespace framework {

class DataGrid;

// What a DataGrid shows, as an export reads it: the columns from left to right as the user
// arranged them, and the rows top to bottom as sorted, each row's cells in that same column
// order, so titles and cells always line up. Once the grid is gone everything is empty. UI
// thread.
class DataGridStateManager {
public:
    explicit DataGridStateManager(DataGrid* grid);

    bool isValid() const { return !_grid.isNull(); }
    QList<DataGridColumn> columns() const;
    QStringList titles() const;
    QList<DataGridRow> rows() const;

private:
    QPointer<DataGrid> _grid;
};

}  // namespace framework
