#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The mental-state examination, general condition (output "GENERAL").
struct PsyGeneral final : ClinicalSectionOf<PsyGeneral> {
    static constexpr std::string_view kRecordName = "PsyGeneral";
};

}  // namespace models
