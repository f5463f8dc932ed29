#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The past history (output "HIS_PAST").
struct HisPast final : ClinicalSectionOf<HisPast> {
    static constexpr std::string_view kRecordName = "HisPast";
};

}  // namespace models
