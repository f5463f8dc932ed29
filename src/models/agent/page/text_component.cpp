#include "models/agent/page/text_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTextComponentFields =
    json::fields<TextComponent>("TextComponent", json::field("text", &TextComponent::text),
                                json::field("textStyle", &TextComponent::textStyle));

TextComponent TextComponent::fromJson(const framework::Json& j) {
    return kTextComponentFields.decode(j);
}

framework::Json TextComponent::toJson() const { return kTextComponentFields.encode(*this); }

}  // namespace models
