#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "framework/platform/data_grid/data_grid_column.h"

namespace framework {

// The read-only table a DataGrid shows: display text and alignment per cell, titles as the
// horizontal header. A row shorter than the columns shows empty cells. UI thread.
class DataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces everything (a model reset).
    void setContent(QList<DataGridColumn> columns, QList<DataGridRow> rows);
    // Replaces the rows only, as removed and inserted rows: the header keeps its state.
    void setRows(QList<DataGridRow> rows);
    const QList<DataGridColumn>& columns() const { return _columns; }
    const QList<DataGridRow>& rows() const { return _rows; }
    // -1 when no column has the key.
    int columnOf(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<DataGridColumn> _columns;
    QList<DataGridRow> _rows;
};

}  // namespace framework
