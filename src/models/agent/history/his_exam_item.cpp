#include "models/agent/history/his_exam_item.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kHisExamItemFields = json::fields<HisExamItem>(
    "HisExamItem", json::required("name", &HisExamItem::name),
    json::field("amount", &HisExamItem::amount), json::field("unit", &HisExamItem::unit));

HisExamItem HisExamItem::fromJson(const framework::Json& j) { return kHisExamItemFields.decode(j); }

framework::Json HisExamItem::toJson() const { return kHisExamItemFields.encode(*this); }

}  // namespace models
