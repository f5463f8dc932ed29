#include "framework/platform/data_grid/data_grid_model.h"

namespace framework {

void DataGridModel::setContent(QList<DataGridColumn> columns, QList<DataGridRow> rows) {
    beginResetModel();
    _columns = std::move(columns);
    _rows = std::move(rows);
    endResetModel();
}

void DataGridModel::setRows(QList<DataGridRow> rows) {
    if (!_rows.isEmpty()) {
        beginRemoveRows({}, 0, int(_rows.size()) - 1);
        _rows.clear();
        endRemoveRows();
    }
    if (rows.isEmpty()) return;
    beginInsertRows({}, 0, int(rows.size()) - 1);
    _rows = std::move(rows);
    endInsertRows();
}

int DataGridModel::columnOf(const QString& key) const {
    for (int i = 0; i < _columns.size(); ++i) {
        if (_columns[i].key == key) return i;
    }
    return -1;
}

int DataGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

int DataGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_columns.size());
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _rows.size() || index.column() >= _columns.size()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole: {
            const DataGridRow& row = _rows[index.row()];
            return index.column() < row.size() ? row[index.column()] : QString();
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(_columns[index.column()].alignment);
        default:
            return {};
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= _columns.size()) return {};
    if (role == Qt::DisplayRole) return _columns[section].title;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace framework
