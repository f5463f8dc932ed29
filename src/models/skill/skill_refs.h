#pragma once

#include <QList>

#include "framework/core/json/json.h"

namespace framework {
struct NavCategory;
}

namespace models {

// The JSON ids of one reference type, without duplicates, in the order first selected.
struct SkillMetadataRef {
    qint64 type = 0;
    QList<qint64> ids;

    framework::Json toJson() const;  // {"type", "ids"}
    bool operator==(const SkillMetadataRef&) const = default;
};

// The entries of the navigation categories in view, grouped by reference type in the order the
// types were first selected.
struct SkillRefs {
    QList<SkillMetadataRef> refs;

    // Each content node adds its JSON id (-1 without one) under the reference type of its flow
    // type: 3, 4 and 8 give 1, 7 gives 16, every other 0.
    static SkillRefs fromCategories(const QList<framework::NavCategory>& categories);
    // The third argument is accepted and has no effect.
    void select(qint64 type, qint64 id, bool selected = true);
    bool operator==(const SkillRefs&) const = default;
};

}  // namespace models
