#pragma once

#include "models/agent/history/his_drug_item.h"
#include "models/agent/history/history_items.h"

namespace models {

// The medication history (output "HIS_DRUG").
struct HisDrug final : HistoryItems<HisDrug, HisDrugItem> {
    static constexpr std::string_view kRecordName = "HisDrug";
};

}  // namespace models
