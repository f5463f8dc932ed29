#pragma once

#include <QSet>
#include <QString>

namespace velmora {

// A host's rule for which tools a run may call. An empty allowed set allows every tool not
// denied.
struct ToolAccessPolicy {
    QString id;
    int version = 0;
    QSet<QString> allowedToolIds;
    QSet<QString> deniedToolIds;
    QString reason;

    bool allows(const QString& toolId) const;
    // "工具 `<id>` 被策略 <policy id>@<version> 拒绝：<reason>".
    QString denialMessage(const QString& toolId) const;
};

}  // namespace velmora
