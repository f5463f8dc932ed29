#include "models/agent/history/his_drug_item.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kHisDrugItemFields = json::fields<HisDrugItem>(
    "HisDrugItem", json::required("name", &HisDrugItem::name),
    json::field("datetime", &HisDrugItem::datetime), json::field("amount", &HisDrugItem::amount),
    json::field("frequency", &HisDrugItem::frequency));

HisDrugItem HisDrugItem::fromJson(const framework::Json& j) { return kHisDrugItemFields.decode(j); }

framework::Json HisDrugItem::toJson() const { return kHisDrugItemFields.encode(*this); }

}  // namespace models
