#pragma once

#include <QString>
#include <QStringList>

#include "framework/core/json/json.h"

namespace velmora {

// The structural constraints a template-backed app document of one archetype must respect:
// guidance sentences and whitelists, each list in order without repeats.
struct ScenarioLayoutTemplateConstraints {
    QString archetype;
    QStringList mustKeep;
    QStringList mustAvoid;
    QStringList layoutRootTypes;
    QStringList screenKeys;
    QStringList regionNames;
    QStringList componentRootTypes;
    QStringList componentKeys;

    framework::Json toJson() const;

    bool operator==(const ScenarioLayoutTemplateConstraints&) const = default;
};

}  // namespace velmora
