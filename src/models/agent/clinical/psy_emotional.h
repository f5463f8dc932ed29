#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The mental-state examination, emotional activity (output "EMOTIONAL").
struct PsyEmotional final : ClinicalSectionOf<PsyEmotional> {
    static constexpr std::string_view kRecordName = "PsyEmotional";
};

}  // namespace models
