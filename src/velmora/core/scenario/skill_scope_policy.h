#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// Which skills a scenario takes; an id may carry "local:" for a package-local skill.
struct SkillScopePolicy {
    QList<QString> includeIds;
    QList<QString> includeTags;
    QList<QString> excludeIds;
    QList<QString> excludeTags;
    bool includeAllActive = false;

    // A value that is not an object gives the default policy; throws JsonTypeError when
    // "includeAllActive" is present and not a boolean.
    static SkillScopePolicy fromJson(const framework::Json& j);
    static SkillScopePolicy fromLegacy(QList<QString> deniedSkillIds, QList<QString> skillIds,
                                       QList<QString> skillTags);
    // The lists that are not empty; "includeAllActive" only when true.
    framework::Json toJson() const;
    bool isDefault() const;

    bool operator==(const SkillScopePolicy&) const = default;
};

}  // namespace velmora
