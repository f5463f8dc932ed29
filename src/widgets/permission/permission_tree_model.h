#pragma once

#include <QAbstractItemModel>

#include "widgets/permission/permission_tree.h"

namespace widgets {

// A two-level permission tree for a QTreeView. Roles: DisplayRole the text, DescriptionRole
// the description, Qt::CheckStateRole the check box. In the single-account style each item
// shows its own flag, and a check box change is only requested (checkRequested): the editor
// decides and applies it with setChecked. In the batch style an item with children shows the
// state derived from them (its own flag stays apart); a change of it clears the item and its
// descendants unless it showed unchecked, which checks them all; a change of a leaf sets the
// leaf. UI thread only.
class PermissionTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum class Style { SingleAccount, Batch };
    static constexpr int DescriptionRole = Qt::UserRole + 1;

    explicit PermissionTreeModel(Style style, QObject* parent = nullptr);

    void setRoots(PermissionTree::Nodes roots);
    const PermissionTree::Nodes& roots() const { return _roots; }
    // Sets the item's own flag only.
    void setChecked(const QModelIndex& index, bool checked);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void checkRequested(const QModelIndex& index, bool checked);
    // A flag changed through the batch style's check boxes.
    void edited();

private:
    models::PermissionNodeData* nodeAt(const QModelIndex& index);
    const models::PermissionNodeData* nodeAt(const QModelIndex& index) const;
    void announce(const QModelIndex& index);

    Style _style;
    PermissionTree::Nodes _roots;
};

}  // namespace widgets
