#pragma once

#include <QList>

#include "velmora/core/plugin/velmic_plugin.h"

namespace velmora {

class ResourceRegistry;

// Makes the agents of loaded plug-ins selectable: registers each agent component whose name is
// not yet an agent id with the global AgentExecutionStore's agent registry and as a runtime agent
// of the resource registry, then refreshes the store's agent list. Only adds. Synchronous, never
// throws (a failure is logged). UI thread only.
class PluginAgentRegistrar {
public:
    void registerFromPlugins(const QList<VelmicPlugin>& plugins, ResourceRegistry& registry) const;
};

}  // namespace velmora
