#include "models/agent/page/tag_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTagComponentFields =
    json::fields<TagComponent>("TagComponent", json::field("tags", &TagComponent::tags));

TagComponent TagComponent::fromJson(const framework::Json& j) {
    return kTagComponentFields.decode(j);
}

framework::Json TagComponent::toJson() const { return kTagComponentFields.encode(*this); }

}  // namespace models
