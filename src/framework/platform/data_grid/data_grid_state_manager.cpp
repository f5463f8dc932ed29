#include "framework/platform/data_grid/data_grid_state_manager.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

#include "framework/platform/data_grid/data_grid.h"

namespace framework {

namespace {

QList<int> visualOrder(const DataGrid& grid) {
    const QHeaderView* header = grid.view()->horizontalHeader();
    QList<int> order;
    for (int visual = 0; visual < header->count(); ++visual) {
        order.append(header->logicalIndex(visual));
    }
    return order;
}

}  // namespace

DataGridStateManager::DataGridStateManager(DataGrid* grid) : _grid(grid) {}

QList<DataGridColumn> DataGridStateManager::columns() const {
    QList<DataGridColumn> out;
    if (!_grid) return out;
    for (const int i : visualOrder(*_grid)) out.append(_grid->columns()[i]);
    return out;
}

QStringList DataGridStateManager::titles() const {
    QStringList out;
    for (const DataGridColumn& c : columns()) out.append(c.title);
    return out;
}

QList<DataGridRow> DataGridStateManager::rows() const {
    QList<DataGridRow> out;
    if (!_grid) return out;
    const QList<int> order = visualOrder(*_grid);
    const QAbstractItemModel* shown = _grid->view()->model();
    out.reserve(shown->rowCount());
    for (int r = 0; r < shown->rowCount(); ++r) {
        DataGridRow row;
        row.reserve(order.size());
        for (const int column : order) row.append(shown->index(r, column).data().toString());
        out.append(std::move(row));
    }
    return out;
}

}  // namespace framework
