#pragma once

#include "models/agent/common/content_text.h"

namespace models {

// The drawing-test summary (output "HTP_SUMMARY").
struct HtpSummary final : ContentText<HtpSummary> {
    static constexpr std::string_view kRecordName = "HtpSummary";
};

}  // namespace models
