#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The mental-state examination, volition and behaviour (output "BEHAVIORAL").
struct PsyBehavioral final : ClinicalSectionOf<PsyBehavioral> {
    static constexpr std::string_view kRecordName = "PsyBehavioral";
};

}  // namespace models
