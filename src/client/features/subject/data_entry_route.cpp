#include "client/features/subject/data_entry_route.h"

#include <QStringList>

namespace client {

QString DataEntryRoute::path() const {
    QStringList segments;
    for (qint64 v : {tableType, jsonId, targetId, parentId, groupId, nodeId, revertId, revertType,
                     revertNodeId, twinId}) {
        segments.append(QString::number(v));
    }
    return QStringLiteral("/subject/detail/entry/") + segments.join(u'/');
}

}  // namespace client
