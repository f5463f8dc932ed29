#pragma once

#include <QList>
#include <QString>

#include "velmora/core/scenario/velmic_scenario.h"

namespace velmora {

// The effective kind (0 to 9) of a scenario app: its stated scenarioType, else 0 when the key was
// given at all, else the kind that a fragment of its id implies ("profile-bench" 1 …
// "scholar-bench" 9, the first listed fragment found wins).
class ScenarioTypeResolver {
public:
    static int resolve(const VelmicScenario& scenario);
    static int resolveLegacyId(const QString& id);
};

// Which scenario a bench hosts: one of its type whose delivery renderer is the query's, or, when
// the scenario states no type or renderer, whose id holds one of the query's fragments.
struct ScenarioWorkbenchQuery {
    int scenarioType = 0;
    QString deliveryRenderer;
    QList<QString> idFragments;

    // The card-workflow bench's query: type 8, renderer "scenario-card", no fragments.
    static ScenarioWorkbenchQuery cardWorkflow();

    bool matches(const VelmicScenario& scenario) const;
};

}  // namespace velmora
