#pragma once

#include "models/agent/common/content_text.h"

namespace models {

// An insight about data (output "DATA_INSIGHT").
struct DataInsight final : ContentText<DataInsight> {
    static constexpr std::string_view kRecordName = "DataInsight";
};

}  // namespace models
