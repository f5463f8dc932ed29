#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The history of the present illness (output "HIS_PRESENT").
struct HisPresent final : ClinicalSectionOf<HisPresent> {
    static constexpr std::string_view kRecordName = "HisPresent";
};

}  // namespace models
