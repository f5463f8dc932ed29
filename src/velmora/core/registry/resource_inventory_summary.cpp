#include "velmora/core/registry/resource_inventory_summary.h"

namespace velmora {

QString ResourceInventorySummary::toString() const {
    return QStringLiteral(
               "ResourceInventorySummary(%1 namespaces, %2 agents, %3 skills, %4 "
               "plugins, %5 scenarios, active: %6 / %7)")
        .arg(namespaceCount)
        .arg(totalAgents)
        .arg(totalSkills)
        .arg(totalPlugins)
        .arg(totalScenarios)
        .arg(activeLanguage, activeMurn.value_or(QStringLiteral("no murn")));
}

}  // namespace velmora
