#include "framework/models/chat/prompt_item_data.h"

#include "framework/core/json/json_fields_dom.h"

namespace framework {

namespace {

constexpr auto kPromptItemDataFields = json::fields<PromptItemData>(
    "PromptItemData", json::required("role", &PromptItemData::role),
    json::required("content", &PromptItemData::content),
    json::field("reason", &PromptItemData::reason), json::field("mark", &PromptItemData::mark));

}  // namespace

PromptItemData PromptItemData::fromJson(const Json& j) { return kPromptItemDataFields.decode(j); }
PromptItemData PromptItemData::fromDom(const json::DomValue& v) {
    return kPromptItemDataFields.decodeDom(v);
}
Json PromptItemData::toJson() const { return kPromptItemDataFields.encode(*this); }

}  // namespace framework
