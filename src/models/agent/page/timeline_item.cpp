#include "models/agent/page/timeline_item.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTimelineItemFields =
    json::fields<TimelineItem>("TimelineItem", json::field("time", &TimelineItem::time),
                               json::field("title", &TimelineItem::title),
                               json::field("description", &TimelineItem::description),
                               json::field("status", &TimelineItem::status));

TimelineItem TimelineItem::fromJson(const framework::Json& j) {
    return kTimelineItemFields.decode(j);
}

framework::Json TimelineItem::toJson() const { return kTimelineItemFields.encode(*this); }

}  // namespace models
