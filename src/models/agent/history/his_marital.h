#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The marital and childbearing history (output "HIS_MARITAL").
struct HisMarital final : ClinicalSectionOf<HisMarital> {
    static constexpr std::string_view kRecordName = "HisMarital";
};

}  // namespace models
