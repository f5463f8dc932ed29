#include "models/agent/page/tag_item.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTagItemFields = json::fields<TagItem>(
    "TagItem", json::required("label", &TagItem::label), json::field("color", &TagItem::color));

TagItem TagItem::fromJson(const framework::Json& j) { return kTagItemFields.decode(j); }

framework::Json TagItem::toJson() const { return kTagItemFields.encode(*this); }

}  // namespace models
