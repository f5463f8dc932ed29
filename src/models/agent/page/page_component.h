#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A page of child components with its text and sort order. (kind "PAGE")
struct PageComponent final : PageComponentBase {
    QString text;
    qint64 sort = 0;
    PageComponents children;

    PageComponent() : PageComponentBase("PAGE") {}
    // `depth` is the nesting level of `j` (see convertPageComponent).
    static PageComponent fromJson(const framework::Json& j, int depth = 0);
    framework::Json toJson() const override;
    bool operator==(const PageComponent& other) const {
        return text == other.text && sort == other.sort && sameComponents(children, other.children);
    }
};

}  // namespace models
