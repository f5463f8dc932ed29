#pragma once

#include <QString>
#include <QtGlobal>

namespace client {

// The ten route segments of the data entry page, in route order; -1 where one does not apply.
struct DataEntryRoute {
    qint64 tableType = -1;
    qint64 jsonId = -1;
    qint64 targetId = -1;
    qint64 parentId = -1;
    qint64 groupId = -1;
    qint64 nodeId = -1;
    qint64 revertId = -1;
    qint64 revertType = -1;
    qint64 revertNodeId = -1;
    qint64 twinId = -1;

    // "/subject/detail/entry/" and the ten segments joined by "/".
    QString path() const;
};

}  // namespace client
