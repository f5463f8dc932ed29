#include "widgets/permission/permission_tree_model.h"

namespace widgets {

using models::PermissionNodeData;

// Internal ids: 0 for a module row, module row + 1 for a function row.
PermissionTreeModel::PermissionTreeModel(Style style, QObject* parent)
    : QAbstractItemModel(parent), _style(style) {}

void PermissionTreeModel::setRoots(PermissionTree::Nodes roots) {
    beginResetModel();
    _roots = std::move(roots);
    endResetModel();
}

QModelIndex PermissionTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid())
        return row < _roots.size() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || parent.row() >= _roots.size()) return {};
    if (row >= _roots[parent.row()].children.size()) return {};
    return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex PermissionTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int PermissionTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(_roots.size());
    if (parent.internalId() != 0) return 0;
    return int(_roots[parent.row()].children.size());
}

int PermissionTreeModel::columnCount(const QModelIndex&) const { return 1; }

const PermissionNodeData* PermissionTreeModel::nodeAt(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    if (index.internalId() == 0) return &_roots[index.row()];
    return &_roots[int(index.internalId() - 1)].children[index.row()];
}

PermissionNodeData* PermissionTreeModel::nodeAt(const QModelIndex& index) {
    return const_cast<PermissionNodeData*>(std::as_const(*this).nodeAt(index));
}

QVariant PermissionTreeModel::data(const QModelIndex& index, int role) const {
    const PermissionNodeData* node = nodeAt(index);
    if (!node) return {};
    switch (role) {
        case Qt::DisplayRole:
            return node->text;
        case DescriptionRole:
            return node->description.value_or(QString());
        case Qt::CheckStateRole:
            if (_style == Style::Batch) return PermissionTree::derivedState(*node);
            return node->checked ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
    }
}

bool PermissionTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    PermissionNodeData* node = nodeAt(index);
    if (!node || role != Qt::CheckStateRole) return false;
    const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
    if (_style == Style::SingleAccount) {
        Q_EMIT checkRequested(index, checked);
        return false;
    }
    if (node->children.isEmpty()) {
        node->checked = checked;
    } else {
        // The tri-state cycle of the batch tree: only an unchecked item becomes checked.
        PermissionTree::setCheckedDeep(*node, PermissionTree::derivedState(*node) == Qt::Unchecked);
        if (rowCount(index) > 0) {
            Q_EMIT dataChanged(this->index(0, 0, index), this->index(rowCount(index) - 1, 0, index),
                               {Qt::CheckStateRole});
        }
    }
    announce(index);
    Q_EMIT edited();
    return true;
}

void PermissionTreeModel::setChecked(const QModelIndex& index, bool checked) {
    PermissionNodeData* node = nodeAt(index);
    if (!node) return;
    node->checked = checked;
    announce(index);
}

void PermissionTreeModel::announce(const QModelIndex& index) {
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    if (index.parent().isValid())
        Q_EMIT dataChanged(index.parent(), index.parent(), {Qt::CheckStateRole});
}

Qt::ItemFlags PermissionTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

}  // namespace widgets
