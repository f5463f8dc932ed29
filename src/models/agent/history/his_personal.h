#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The personal history (output "HIS_PERSONAL").
struct HisPersonal final : ClinicalSectionOf<HisPersonal> {
    static constexpr std::string_view kRecordName = "HisPersonal";
};

}  // namespace models
