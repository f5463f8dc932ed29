#pragma once

#include "models/agent/common/content_text.h"

namespace models {

// The drawing's feature description (output "HTP_IMAGE_SUMMARY").
struct ImageSummary final : ContentText<ImageSummary> {
    static constexpr std::string_view kRecordName = "ImageSummary";
};

}  // namespace models
