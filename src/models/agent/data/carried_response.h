#pragma once

#include "framework/core/json/json.h"

namespace models {

// The "response" value of a process payload, copied unchanged (null when absent). A value nested
// deeper than json::kMaxNesting fails with JsonFormatError, since copying it recurses per level.
framework::Json carriedResponse(const framework::Json& payload);

}  // namespace models
