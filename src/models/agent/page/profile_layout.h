#pragma once

#include "models/agent/page/sectioned_layout.h"

namespace models {

// A profile page answered by an agent (output "PROFILE_LAYOUT").
struct ProfileLayout final : SectionedLayoutOf<ProfileLayout> {
    static constexpr const char* kRecordName = "ProfileLayout";
};

}  // namespace models
