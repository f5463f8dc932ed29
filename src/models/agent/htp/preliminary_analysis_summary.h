#pragma once

#include "models/agent/common/content_text.h"

namespace models {

// The drawing test's preliminary analysis (output "HTP_PRELIMINARY_ANALYSIS_SUMMARY").
struct PreliminaryAnalysisSummary final : ContentText<PreliminaryAnalysisSummary> {
    static constexpr std::string_view kRecordName = "PreliminaryAnalysisSummary";
};

}  // namespace models
