#pragma once

#include "models/agent/history/his_process_item.h"
#include "models/agent/history/history_items.h"

namespace models {

// The course of the illness (output "HIS_PROCESS").
struct HisProcess final : HistoryItems<HisProcess, HisProcessItem> {
    static constexpr std::string_view kRecordName = "HisProcess";
};

}  // namespace models
