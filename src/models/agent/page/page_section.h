#pragma once

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// One section of a page or profile layout: a list of components.
struct PageSection {
    PageComponents components;

    // True when the section holds exactly one component, a title.
    bool onlyTitle() const;

    // `depth` is the nesting level of the section's components (see convertPageComponent).
    static PageSection fromJson(const framework::Json& j, int depth = 0);
    framework::Json toJson() const;
    bool operator==(const PageSection& other) const {
        return sameComponents(components, other.components);
    }
};

}  // namespace models
