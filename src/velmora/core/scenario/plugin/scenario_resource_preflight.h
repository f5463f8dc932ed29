#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace velmora {

class ScenarioResources;
struct VelmicScenario;

// The scenarios the resource registry offers, each as id + "@" + version.
struct ScenarioResourceInventory {
    QSet<QString> scenarios;

    // The active scenarios of the system namespace (current language) and the account
    // namespace; never those of the active personal agent.
    static ScenarioResourceInventory fromRegistry(const ScenarioResources& registry);
};

struct ScenarioResourcePreflightResult {
    QList<QString> missing;  // empty on success

    bool succeeded() const { return missing.isEmpty(); }
};

// Whether the registry holds the scenario itself, in its version.
class ScenarioResourcePreflight {
public:
    // Missing: "scenario:" + id + "@" + version when the inventory lacks the scenario.
    ScenarioResourcePreflightResult validate(const ScenarioResourceInventory& inventory,
                                             const VelmicScenario& scenario) const;
};

}  // namespace velmora
