#include "models/agent/history/his_process_item.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kHisProcessItemFields = json::fields<HisProcessItem>(
    "HisProcessItem", json::required("datetime", &HisProcessItem::datetime),
    json::required("content", &HisProcessItem::content),
    json::field("location", &HisProcessItem::location));

HisProcessItem HisProcessItem::fromJson(const framework::Json& j) {
    return kHisProcessItemFields.decode(j);
}

framework::Json HisProcessItem::toJson() const { return kHisProcessItemFields.encode(*this); }

}  // namespace models
