#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The surgical history (output "HIS_SURGERY").
struct HisSurgery final : ClinicalSectionOf<HisSurgery> {
    static constexpr std::string_view kRecordName = "HisSurgery";
};

}  // namespace models
