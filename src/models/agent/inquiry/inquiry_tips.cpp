#include "models/agent/inquiry/inquiry_tips.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kInquiryTipsFields =
    json::fields<InquiryTips>("InquiryTips", json::required("info", &InquiryTips::info),
                              json::field("tips", &InquiryTips::tips));

InquiryTips InquiryTips::fromJson(const framework::Json& j) { return kInquiryTipsFields.decode(j); }

framework::Json InquiryTips::toJson() const { return kInquiryTipsFields.encode(*this); }

}  // namespace models
