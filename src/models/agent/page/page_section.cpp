#include "models/agent/page/page_section.h"

#include "models/agent/page/page_component_convert.h"

namespace models {

bool PageSection::onlyTitle() const {
    return components.size() == 1 &&
           components.front()->schemaName.toUpper() == QLatin1StringView("TITLE");
}

PageSection PageSection::fromJson(const framework::Json& j, int depth) {
    framework::json::expectObject(j, "PageSection");
    PageSection section;
    section.components = readPageComponents(j, "components", depth);
    return section;
}

framework::Json PageSection::toJson() const {
    return {{"components", pageComponentsToJson(components)}};
}

}  // namespace models
