#include "models/agent/inquiry/inquiry_item_status.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kInquiryItemStatusFields = json::fields<InquiryItemStatus>(
    "InquiryItemStatus", json::required("item", &InquiryItemStatus::item),
    json::required("finished", &InquiryItemStatus::finished));

InquiryItemStatus InquiryItemStatus::fromJson(const framework::Json& j) {
    return kInquiryItemStatusFields.decode(j);
}

framework::Json InquiryItemStatus::toJson() const { return kInquiryItemStatusFields.encode(*this); }

}  // namespace models
