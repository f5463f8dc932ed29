#include "velmora/core/tool/tool_access_policy.h"

namespace velmora {

bool ToolAccessPolicy::allows(const QString& toolId) const {
    if (deniedToolIds.contains(toolId)) return false;
    return allowedToolIds.isEmpty() || allowedToolIds.contains(toolId);
}

QString ToolAccessPolicy::denialMessage(const QString& toolId) const {
    return QStringLiteral("工具 `") + toolId + QStringLiteral("` 被策略 ") + id + u'@' +
           QString::number(version) + QStringLiteral(" 拒绝：") + reason;
}

}  // namespace velmora
