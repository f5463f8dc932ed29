#include "models/nodes/rule_input_item_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kRuleInputItemDataFields = json::fields<RuleInputItemData>(
    "RuleInputItemData", json::required("tableName", &RuleInputItemData::tableName),
    json::field("keywords", &RuleInputItemData::keywords),
    json::required("maxCount", &RuleInputItemData::maxCount),
    json::required("recentMinutes", &RuleInputItemData::recentMinutes));

}  // namespace

RuleInputItemData RuleInputItemData::fromJson(const framework::Json& j) {
    RuleInputItemData rule = kRuleInputItemDataFields.decode(j);
    if (!rule.recentMinutes.is_number()) {
        throw framework::JsonTypeError("recentMinutes", "expected number");
    }
    return rule;
}
framework::Json RuleInputItemData::toJson() const { return kRuleInputItemDataFields.encode(*this); }

}  // namespace models
