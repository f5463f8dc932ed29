#include "models/nodes/choice_item_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kChoiceItemDataFields = json::fields<ChoiceItemData>(
    "ChoiceItemData", json::required("nodeId", &ChoiceItemData::nodeId),
    json::required("text", &ChoiceItemData::text), json::required("score", &ChoiceItemData::score),
    json::field("index", &ChoiceItemData::index));

}  // namespace

ChoiceItemData ChoiceItemData::fromJson(const framework::Json& j) {
    return kChoiceItemDataFields.decode(j);
}

framework::Json ChoiceItemData::toJson() const { return kChoiceItemDataFields.encode(*this); }

}  // namespace models
