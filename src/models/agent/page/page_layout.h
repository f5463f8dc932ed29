#pragma once

#include "models/agent/page/sectioned_layout.h"

namespace models {

// A whole page answered by an agent (output "PAGE_LAYOUT").
struct PageLayout final : SectionedLayoutOf<PageLayout> {
    static constexpr const char* kRecordName = "PageLayout";
};

}  // namespace models
