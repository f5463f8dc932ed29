#include "models/agent/page/timeline_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTimelineComponentFields = json::fields<TimelineComponent>(
    "TimelineComponent", json::field("items", &TimelineComponent::items));

TimelineComponent TimelineComponent::fromJson(const framework::Json& j) {
    return kTimelineComponentFields.decode(j);
}

framework::Json TimelineComponent::toJson() const { return kTimelineComponentFields.encode(*this); }

}  // namespace models
