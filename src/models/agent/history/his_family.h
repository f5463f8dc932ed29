#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The family history (output "HIS_FAMILY").
struct HisFamily final : ClinicalSectionOf<HisFamily> {
    static constexpr std::string_view kRecordName = "HisFamily";
};

}  // namespace models
