#pragma once

#include <QString>

namespace scenario {

// Where a draft belongs; equal when all four fields are.
struct ZareveAuthoringSyncBinding {
    QString accountId;
    QString libraryId;
    QString projectId;
    QString workspaceId;

    bool operator==(const ZareveAuthoringSyncBinding&) const = default;
};

}  // namespace scenario
