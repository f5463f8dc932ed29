#pragma once

#include "models/agent/page/component_group.h"

namespace models {

// A column of child components (kind "COLUMN").
struct ColumnComponent final : ComponentGroup<ColumnComponent> {
    static constexpr const char* kKind = "COLUMN";
};

}  // namespace models
