#pragma once

#include <QList>
#include <QStringView>

#include "velmora/core/scenario/modules/scenario_module_definition.h"

namespace velmora {

// The fixed catalogue of the twelve built-in scenario modules, built on first use and kept for
// the process. Any thread.
class ScenarioModuleRegistry {
public:
    // The definitions in catalogue order.
    static const QList<ScenarioModuleDefinition>& definitions();
    // The definition registered under the trimmed id, compared exactly; nullptr when the trimmed
    // id is empty or unknown.
    static const ScenarioModuleDefinition* find(QStringView id);
};

}  // namespace velmora
