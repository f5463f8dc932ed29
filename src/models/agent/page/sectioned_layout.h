#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/page/page_section.h"

namespace models {

// The keys and behaviour that the page layout and the profile layout share: titles and a list of
// sections.
struct SectionedLayout {
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<QString> summary;
    QList<PageSection> sections;  // empty when absent or null

    bool isEmpty() const { return sections.isEmpty(); }
    bool isNotEmpty() const { return !isEmpty(); }

    framework::Json toJson() const;
    bool operator==(const SectionedLayout&) const = default;

protected:
    static void readInto(const framework::Json& j, const char* record, int depth,
                         SectionedLayout& into);
};

template <class Layout>
struct SectionedLayoutOf : SectionedLayout {
    // `depth` is the nesting level of the layout's components (see convertPageComponent).
    static Layout fromJson(const framework::Json& j, int depth = 0) {
        Layout layout;
        readInto(j, Layout::kRecordName, depth, layout);
        return layout;
    }
};

}  // namespace models
