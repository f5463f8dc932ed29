#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The menstrual history (output "HIS_MENSTRUAL").
struct HisMenstrual final : ClinicalSectionOf<HisMenstrual> {
    static constexpr std::string_view kRecordName = "HisMenstrual";
};

}  // namespace models
