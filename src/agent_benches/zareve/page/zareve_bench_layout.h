#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace agent_benches {

// The centre tabs, in the order the centre pane shows them.
enum class ZareveCenterTab { file, sourceData, sourceReview, draft };
// "文件预览", "落盘资料", "来源审核", "产出物".
QString zareveCenterTabLabel(ZareveCenterTab tab);

// What the main split was made for, and the areas it asks for (identifier, minimum, size).
struct ZareveSplitArea {
    QString id;
    double minimum = 0;
    double size = 0;
};
struct ZareveSplitPlan {
    QString layoutKey;  // "with-preview" or "chat-only"
    QList<ZareveSplitArea> areas;
};
// None for a width that is not finite or not above 0.
std::optional<ZareveSplitPlan> zareveMainSplitPlan(double width, bool withPreview);
// The split's layout key: "with-preview" or "chat-only".
QString zareveSplitLayoutKey(bool withPreview);

}  // namespace agent_benches
