#include "models/agent/page/sectioned_layout.h"

namespace models {

namespace json = framework::json;

void SectionedLayout::readInto(const framework::Json& j, const char* record, int depth,
                               SectionedLayout& into) {
    json::expectObject(j, record);
    into.title = json::optString(j, "title");
    into.subtitle = json::optString(j, "subtitle");
    into.summary = json::optString(j, "summary");
    if (const framework::Json* sections = json::optArray(j, "sections")) {
        into.sections.reserve(qsizetype(sections->size()));
        for (const framework::Json& s : *sections)
            into.sections.append(PageSection::fromJson(s, depth));
    }
}

framework::Json SectionedLayout::toJson() const {
    return {{"title", json::orNull(title)},
            {"subtitle", json::orNull(subtitle)},
            {"summary", json::orNull(summary)},
            {"sections", sections}};
}

}  // namespace models
