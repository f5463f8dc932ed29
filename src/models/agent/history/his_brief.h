#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The brief case record (output "HIS_BRIEF").
struct HisBrief final : ClinicalSectionOf<HisBrief> {
    static constexpr std::string_view kRecordName = "HisBrief";
};

}  // namespace models
