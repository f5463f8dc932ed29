#pragma once

#include "models/agent/history/his_exam_item.h"
#include "models/agent/history/history_items.h"

namespace models {

// The recent examinations (output "HIS_EXAM").
struct HisExam final : HistoryItems<HisExam, HisExamItem> {
    static constexpr std::string_view kRecordName = "HisExam";
};

}  // namespace models
