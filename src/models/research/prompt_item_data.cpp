#include "models/research/prompt_item_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kPromptItemDataFields = json::fields<PromptItemData>(
    "PromptItemData", json::required("role", &PromptItemData::role),
    json::required("content", &PromptItemData::content),
    json::field("reason", &PromptItemData::reason), json::field("mark", &PromptItemData::mark));

PromptItemData PromptItemData::fromJson(const framework::Json& j) {
    return kPromptItemDataFields.decode(j);
}

framework::Json PromptItemData::toJson() const { return kPromptItemDataFields.encode(*this); }

}  // namespace models
