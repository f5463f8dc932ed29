#include "framework/platform/data_grid/data_grid_model.h"

#include <algorithm>

namespace framework {

void DataGridModel::setContent(QList<DataGridColumn> columns, QList<DataGridRow> rows) {
    beginResetModel();
    _columns = std::move(columns);
    _rows = std::move(rows);
    endResetModel();
}

void DataGridModel::setRows(QList<DataGridRow> rows) {
    // Rows both pages have are changed in place, so the views keep their sections and only the
    // difference is removed or inserted.
    const int kept = int(std::min(_rows.size(), rows.size()));
    if (_rows.size() > rows.size()) {
        beginRemoveRows({}, kept, int(_rows.size()) - 1);
        _rows.resize(kept);
        endRemoveRows();
    }
    for (int r = 0; r < kept; ++r) _rows[r] = std::move(rows[r]);
    if (kept > 0 && !_columns.isEmpty()) {
        Q_EMIT dataChanged(index(0, 0), index(kept - 1, int(_columns.size()) - 1));
    }
    if (rows.size() > kept) {
        beginInsertRows({}, kept, int(rows.size()) - 1);
        for (qsizetype r = kept; r < rows.size(); ++r) _rows.append(std::move(rows[r]));
        endInsertRows();
    }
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
