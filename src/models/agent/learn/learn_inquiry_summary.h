#pragma once

#include "models/agent/common/content_text.h"

namespace models {

// A summary of a trainee's inquiry (output "LEARN_INQUIRY_SUMMARY").
struct LearnInquirySummary final : ContentText<LearnInquirySummary> {
    static constexpr std::string_view kRecordName = "LearnInquirySummary";
};

}  // namespace models
