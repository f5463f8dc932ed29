#include "velmora/core/scenario/scenario_type_resolver.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {

namespace {

const std::array<std::pair<const char*, int>, 11> kLegacyIdFragments = {{
    {"profile-bench", 1},
    {"inquiry-bench", 2},
    {"mdt", 3},
    {"decision-bench", 4},
    {"document-bench", 5},
    {"record-gen", 5},
    {"quality-bench", 6},
    {"cohort", 7},
    {"ward-round", 7},
    {"creative-bench", 8},
    {"scholar-bench", 9},
}};

bool statesType(const VelmicScenario& scenario) {
    return scenario.hasExplicitScenarioType ||
           (scenario.scenarioType >= 1 && scenario.scenarioType <= 9);
}

}  // namespace

int ScenarioTypeResolver::resolve(const VelmicScenario& scenario) {
    if (scenario.scenarioType >= 1 && scenario.scenarioType <= 9) return scenario.scenarioType;
    if (scenario.hasExplicitScenarioType) return 0;
    return resolveLegacyId(scenario.id);
}

int ScenarioTypeResolver::resolveLegacyId(const QString& id) {
    const QString normalised = id.trimmed().toLower();
    for (const auto& [fragment, type] : kLegacyIdFragments) {
        if (normalised.contains(QLatin1String(fragment))) return type;
    }
    return 0;
}

ScenarioWorkbenchQuery ScenarioWorkbenchQuery::cardWorkflow() {
    return {8, QStringLiteral("scenario-card"), {}};
}

bool ScenarioWorkbenchQuery::matches(const VelmicScenario& scenario) const {
    if (ScenarioTypeResolver::resolve(scenario) != scenarioType) return false;
    if (statesType(scenario)) {
        if (const std::optional<QString>& renderer = scenario.capabilities.delivery.renderer) {
            return *renderer == deliveryRenderer;
        }
    }
    const QString id = scenario.id.trimmed().toLower();
    return std::any_of(idFragments.begin(), idFragments.end(), [&](const QString& fragment) {
        return id.contains(fragment.trimmed().toLower());
    });
}

}  // namespace velmora
