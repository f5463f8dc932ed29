#include "models/agent/inquiry/inquiry_progress.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kInquiryProgressFields = json::fields<InquiryProgress>(
    "InquiryProgress", json::required("progress", &InquiryProgress::progress),
    json::field("itemStatuses", &InquiryProgress::itemStatuses));

InquiryProgress InquiryProgress::fromJson(const framework::Json& j) {
    return kInquiryProgressFields.decode(j);
}

framework::Json InquiryProgress::toJson() const { return kInquiryProgressFields.encode(*this); }

}  // namespace models
