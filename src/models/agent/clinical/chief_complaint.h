#pragma once

#include "models/agent/clinical/clinical_section.h"

namespace models {

// The chief complaint (output "CHIEF_COMPLAINT"): the one section whose missing or null advices
// read as an empty list.
struct ChiefComplaint final : ClinicalSection {
    static ChiefComplaint fromJson(const framework::Json& j);
};

}  // namespace models
