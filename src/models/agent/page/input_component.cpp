#include "models/agent/page/input_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kInputComponentFields = json::fields<InputComponent>(
    "InputComponent", json::field("placeholder", &InputComponent::placeholder));

InputComponent InputComponent::fromJson(const framework::Json& j) {
    return kInputComponentFields.decode(j);
}

framework::Json InputComponent::toJson() const { return kInputComponentFields.encode(*this); }

}  // namespace models
