#include "models/agent/common/outline_items.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kOutlineItemsFields =
    json::fields<OutlineItems>("OutlineItems", json::required("title", &OutlineItems::title),
                               json::required("roleName", &OutlineItems::roleName),
                               json::field("items", &OutlineItems::items));

OutlineItems OutlineItems::fromJson(const framework::Json& j) {
    return kOutlineItemsFields.decode(j);
}

framework::Json OutlineItems::toJson() const { return kOutlineItemsFields.encode(*this); }

}  // namespace models
