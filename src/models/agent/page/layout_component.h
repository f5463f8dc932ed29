#pragma once

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A layout of child components in one of its forms. (kind "LAYOUT")
struct LayoutComponent final : PageComponentBase {
    qint64 layout = 1;
    PageComponents children;

    LayoutComponent() : PageComponentBase("LAYOUT") {}
    // `depth` is the nesting level of `j` (see convertPageComponent).
    static LayoutComponent fromJson(const framework::Json& j, int depth = 0);
    framework::Json toJson() const override;
    bool operator==(const LayoutComponent& other) const {
        return layout == other.layout && sameComponents(children, other.children);
    }
};

}  // namespace models
