#pragma once

#include <QList>
#include <QString>
#include <Qt>

#include "models/nodes/permission_node_data.h"

namespace widgets {

// The pure steps of the permission editors: building a tree from the server's modules, laying a
// stored grant over it and writing the grant. Reentrant.
struct PermissionTree {
    using Nodes = QList<models::PermissionNodeData>;

    // One unchecked module item per module, its functions as children, in the server's order;
    // descriptions only when asked.
    static Nodes fromModules(const QList<models::PermissionModuleNodeData>& modules,
                             bool withDescriptions);
    // `fresh` with the `checked` flags of the stored grant matched by code on two levels (the
    // last stored item of a code wins; several offered items of one code take the last stored
    // ones of it in order); stored codes the tree lacks are dropped, texts stay the server's. An
    // empty text counts as "[]". Throws JsonTypeError for a text that is no array of tree items.
    static Nodes overlay(Nodes fresh, const QString& storedGrant);
    // The whole tree as the grant's JSON text.
    static QString encode(const Nodes& roots);
    // An item with children: checked when all are, unchecked when none is, else partly; an item
    // without children: its own flag.
    static Qt::CheckState derivedState(const models::PermissionNodeData& node);
    // Sets the item's flag and that of every descendant.
    static void setCheckedDeep(models::PermissionNodeData& node, bool checked);
};

}  // namespace widgets
