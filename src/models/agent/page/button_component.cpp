#include "models/agent/page/button_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kButtonComponentFields =
    json::fields<ButtonComponent>("ButtonComponent", json::field("text", &ButtonComponent::text));

ButtonComponent ButtonComponent::fromJson(const framework::Json& j) {
    return kButtonComponentFields.decode(j);
}

framework::Json ButtonComponent::toJson() const { return kButtonComponentFields.encode(*this); }

}  // namespace models
