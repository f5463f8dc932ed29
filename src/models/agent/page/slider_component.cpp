#include "models/agent/page/slider_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kSliderComponentFields = json::fields<SliderComponent>(
    "SliderComponent", json::field("left", &SliderComponent::left),
    json::field("right", &SliderComponent::right), json::field("min", &SliderComponent::min),
    json::field("max", &SliderComponent::max), json::field("step", &SliderComponent::step));

SliderComponent SliderComponent::fromJson(const framework::Json& j) {
    return kSliderComponentFields.decode(j);
}

framework::Json SliderComponent::toJson() const { return kSliderComponentFields.encode(*this); }

}  // namespace models
