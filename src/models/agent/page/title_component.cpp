#include "models/agent/page/title_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTitleComponentFields =
    json::fields<TitleComponent>("TitleComponent", json::field("text", &TitleComponent::text),
                                 json::field("level", &TitleComponent::level));

TitleComponent TitleComponent::fromJson(const framework::Json& j) {
    return kTitleComponentFields.decode(j);
}

framework::Json TitleComponent::toJson() const { return kTitleComponentFields.encode(*this); }

}  // namespace models
