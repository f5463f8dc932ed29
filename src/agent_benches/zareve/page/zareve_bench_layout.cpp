#include "agent_benches/zareve/page/zareve_bench_layout.h"

#include <algorithm>
#include <cmath>

namespace agent_benches {

QString zareveCenterTabLabel(ZareveCenterTab tab) {
    switch (tab) {
        case ZareveCenterTab::file:
            return QStringLiteral("文件预览");
        case ZareveCenterTab::sourceData:
            return QStringLiteral("落盘资料");
        case ZareveCenterTab::sourceReview:
            return QStringLiteral("来源审核");
        case ZareveCenterTab::draft:
            return QStringLiteral("产出物");
    }
    return {};
}

QString zareveSplitLayoutKey(bool withPreview) {
    return withPreview ? QStringLiteral("with-preview") : QStringLiteral("chat-only");
}

std::optional<ZareveSplitPlan> zareveMainSplitPlan(double width, bool withPreview) {
    if (!std::isfinite(width) || !(width > 0)) return std::nullopt;
    const double available = width - (withPreview ? 2 : 1);
    const double tree = std::clamp(available, 240.0, 320.0);
    const double rest = std::max(0.0, available - tree);
    ZareveSplitPlan plan;
    plan.layoutKey = zareveSplitLayoutKey(withPreview);
    plan.areas.append({QStringLiteral("zareve-file-tree"), 240, tree});
    if (withPreview) {
        plan.areas.append({QStringLiteral("zareve-file-preview"), 320, rest * 5 / 8});
        plan.areas.append({QStringLiteral("zareve-task-chat"), 320, rest * 3 / 8});
    } else {
        plan.areas.append({QStringLiteral("zareve-task-chat"), 320, rest});
    }
    return plan;
}

}  // namespace agent_benches
