#include "models/agent/page/layout_component.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/page/page_component_convert.h"

namespace models {

namespace json = framework::json;

constexpr auto kLayoutComponentFields = json::fields<LayoutComponent>(
    "LayoutComponent", json::field("layout", &LayoutComponent::layout));

LayoutComponent LayoutComponent::fromJson(const framework::Json& j, int depth) {
    LayoutComponent component;
    kLayoutComponentFields.decodeInto(j, component);
    component.children = readPageComponents(j, "children", depth + 1);
    return component;
}

framework::Json LayoutComponent::toJson() const {
    framework::Json j = kLayoutComponentFields.encode(*this);
    j["children"] = pageComponentsToJson(children);
    return j;
}

}  // namespace models
