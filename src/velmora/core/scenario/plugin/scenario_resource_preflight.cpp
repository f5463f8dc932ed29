#include "velmora/core/scenario/plugin/scenario_resource_preflight.h"

#include "velmora/core/scenario/scenario_resources.h"
#include "velmora/core/scenario/velmic_scenario.h"

namespace velmora {

namespace {

QString scenarioInventoryKey(const VelmicScenario& scenario) {
    return scenario.id + QLatin1Char('@') + scenario.version;
}

}  // namespace

ScenarioResourceInventory ScenarioResourceInventory::fromRegistry(
    const ScenarioResources& registry) {
    ScenarioResourceInventory inventory;
    for (const VelmicScenario& scenario : registry.activeScenarios(/*includeActiveMurn=*/false)) {
        inventory.scenarios.insert(scenarioInventoryKey(scenario));
    }
    return inventory;
}

ScenarioResourcePreflightResult ScenarioResourcePreflight::validate(
    const ScenarioResourceInventory& inventory, const VelmicScenario& scenario) const {
    const QString key = scenarioInventoryKey(scenario);
    if (inventory.scenarios.contains(key)) return {};
    return {{QStringLiteral("scenario:") + key}};
}

}  // namespace velmora
