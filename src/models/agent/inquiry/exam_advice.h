#pragma once

#include "models/agent/inquiry/direction_advices.h"

namespace models {

// Advised examinations (output "EXAM_ADVICE").
struct ExamAdvice final : DirectionAdvices<ExamAdvice> {
    static constexpr std::string_view kRecordName = "ExamAdvice";
};

}  // namespace models
