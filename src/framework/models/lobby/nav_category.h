#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/models/lobby/nav_content_node_data.h"
#include "framework/models/lobby/option_item.h"

namespace framework {

// A category of navigation entries: a group's task schedule tree, a product line's resource
// library, a subject's data categories.
struct NavCategory {
    qint64 nodeId = -1;
    QString text;  // the category title
    qint64 index = 0;
    qint64 nodeType = 0;
    QList<NavContentNodeData> showList;  // carried through only; screens show `list`
    QList<NavContentNodeData> list;
    QList<OptionItem> options;

    static NavCategory fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const NavCategory&) const = default;
};

}  // namespace framework
