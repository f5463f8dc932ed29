#include "models/agent/common/outline_item.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kOutlineItemFields =
    json::fields<OutlineItem>("OutlineItem", json::required("title", &OutlineItem::title),
                              json::required("content", &OutlineItem::content));

OutlineItem OutlineItem::fromJson(const framework::Json& j) { return kOutlineItemFields.decode(j); }

framework::Json OutlineItem::toJson() const { return kOutlineItemFields.encode(*this); }

}  // namespace models
