#include "models/agent/page/page_component.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/page/page_component_convert.h"

namespace models {

namespace json = framework::json;

constexpr auto kPageComponentFields =
    json::fields<PageComponent>("PageComponent", json::field("text", &PageComponent::text),
                                json::field("sort", &PageComponent::sort));

PageComponent PageComponent::fromJson(const framework::Json& j, int depth) {
    PageComponent component;
    kPageComponentFields.decodeInto(j, component);
    component.children = readPageComponents(j, "children", depth + 1);
    return component;
}

framework::Json PageComponent::toJson() const {
    framework::Json j = kPageComponentFields.encode(*this);
    j["children"] = pageComponentsToJson(children);
    return j;
}

}  // namespace models
