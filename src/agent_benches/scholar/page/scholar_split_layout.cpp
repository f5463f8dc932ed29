#include "agent_benches/scholar/page/scholar_split_layout.h"

#include <algorithm>
#include <cmath>

namespace agent_benches {

ScholarSplitLayout ScholarSplitLayout::compute(bool withPreview, double width) {
    ScholarSplitLayout layout{withPreview ? kWithPreview : kChatOnly, {}};
    if (!std::isfinite(width) || width <= 0) return layout;
    // One logical pixel per divider.
    const double available = width - (withPreview ? 2 : 1);
    const double tree = std::clamp(available, 240.0, 300.0);
    const double rest = std::max(0.0, available - tree);
    layout.areas.append({QStringLiteral("scholar-file-tree"), 240, tree});
    if (withPreview) {
        layout.areas.append({QStringLiteral("scholar-preview"), 320, rest * 5 / 8});
        layout.areas.append({QStringLiteral("scholar-chat"), 320, rest * 3 / 8});
    } else {
        layout.areas.append({QStringLiteral("scholar-chat"), 320, rest});
    }
    return layout;
}

}  // namespace agent_benches
