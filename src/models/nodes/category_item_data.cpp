#include "models/nodes/category_item_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kCategoryItemDataFields = json::fields<CategoryItemData>(
    "CategoryItemData", json::required("nodeId", &CategoryItemData::nodeId),
    json::required("icon", &CategoryItemData::icon), json::field("text", &CategoryItemData::text),
    json::required("key", &CategoryItemData::key), json::field("label", &CategoryItemData::label),
    json::field("value", &CategoryItemData::value));

CategoryItemData CategoryItemData::fromJson(const framework::Json& j) {
    return kCategoryItemDataFields.decode(j);
}

framework::Json CategoryItemData::toJson() const { return kCategoryItemDataFields.encode(*this); }

}  // namespace models
