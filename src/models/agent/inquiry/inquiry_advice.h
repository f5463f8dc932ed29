#pragma once

#include "models/agent/inquiry/direction_advices.h"

namespace models {

// Advice for the inquiry (output "INQUIRY_ADVICE", also an item of InquiryTips).
struct InquiryAdvice final : DirectionAdvices<InquiryAdvice> {
    static constexpr std::string_view kRecordName = "InquiryAdvice";
};

}  // namespace models
