#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The mental-state examination, insight (output "SELF_AWARENESS").
struct SelfAwareness final : ClinicalSectionOf<SelfAwareness> {
    static constexpr std::string_view kRecordName = "SelfAwareness";
};

}  // namespace models
