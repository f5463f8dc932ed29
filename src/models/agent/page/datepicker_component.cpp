#include "models/agent/page/datepicker_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kDatepickerComponentFields = json::fields<DatepickerComponent>(
    "DatepickerComponent", json::field("layout", &DatepickerComponent::layout));

DatepickerComponent DatepickerComponent::fromJson(const framework::Json& j) {
    return kDatepickerComponentFields.decode(j);
}

framework::Json DatepickerComponent::toJson() const {
    return kDatepickerComponentFields.encode(*this);
}

}  // namespace models
