#pragma once

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A divider (kind "DIVIDER"): no keys. Decoding hands out one shared instance.
struct DividerComponent final : PageComponentBase {
    DividerComponent() : PageComponentBase("DIVIDER") {}
    static DividerComponent fromJson(const framework::Json&) { return {}; }
    // Only "schemaName", so a divider reads back as a divider.
    framework::Json toJson() const override { return {{"schemaName", schemaName}}; }
    bool operator==(const DividerComponent&) const = default;
};

}  // namespace models
