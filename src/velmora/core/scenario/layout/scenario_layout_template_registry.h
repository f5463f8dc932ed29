#pragma once

#include <QList>
#include <QString>

#include "velmora/core/scenario/layout/scenario_layout_template_constraints.h"

namespace velmora {

// The layout templates of scenario app documents and their archetypes' constraints.
class ScenarioLayoutTemplateRegistry {
public:
    // The constraints of the trimmed, lower-cased archetype; the generic constraints for any
    // archetype outside the table, a blank one included.
    static const ScenarioLayoutTemplateConstraints& constraintsForArchetype(
        const QString& archetype);

private:
    // Nine archetypes in table order, built on first use and never changed.
    static const QList<ScenarioLayoutTemplateConstraints>& _constraintsByArchetype();
    static QString _normalizeArchetype(const QString& archetype);
};

}  // namespace velmora
