#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The mental-state examination, cognitive activity (output "COGNITIVE").
struct PsyCognitive final : ClinicalSectionOf<PsyCognitive> {
    static constexpr std::string_view kRecordName = "PsyCognitive";
};

}  // namespace models
