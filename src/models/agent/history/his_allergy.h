#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The allergy history (output "HIS_ALLERGY").
struct HisAllergy final : ClinicalSectionOf<HisAllergy> {
    static constexpr std::string_view kRecordName = "HisAllergy";
};

}  // namespace models
