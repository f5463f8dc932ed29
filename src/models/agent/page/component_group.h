#pragma once

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"
#include "models/agent/page/page_component_convert.h"

namespace models {

// A component that holds nothing but its "children" (a row, a column).
template <class Group>
struct ComponentGroup : PageComponentBase {
    PageComponents children;

    ComponentGroup() : PageComponentBase(Group::kKind) {}
    // `depth` is the nesting level of `j` (see convertPageComponent).
    static Group fromJson(const framework::Json& j, int depth = 0) {
        framework::json::expectObject(j, Group::kKind);
        Group group;
        group.children = readPageComponents(j, "children", depth + 1);
        return group;
    }
    framework::Json toJson() const override {
        return {{"children", pageComponentsToJson(children)}};
    }
    bool operator==(const ComponentGroup& other) const {
        return sameComponents(children, other.children);
    }
};

}  // namespace models
