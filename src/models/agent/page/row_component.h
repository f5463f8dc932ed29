#pragma once

#include "models/agent/page/component_group.h"

namespace models {

// A row of child components (kind "ROW").
struct RowComponent final : ComponentGroup<RowComponent> {
    static constexpr const char* kKind = "ROW";
};

}  // namespace models
