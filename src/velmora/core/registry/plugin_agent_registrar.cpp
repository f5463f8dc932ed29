#include "velmora/core/registry/plugin_agent_registrar.h"

#include "framework/platform/service_locator.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/agent/agent_roster.h"
#include "velmora/core/plugin/plugin_logging.h"
#include "velmora/core/registry/resource_registry.h"

namespace velmora {

void PluginAgentRegistrar::registerFromPlugins(const QList<VelmicPlugin>& plugins,
                                               ResourceRegistry& registry) const {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<AgentRoster>()) {
        qCDebug(lcVelmoraPlugin)
            << "PluginAgentRegistrar: AgentExecutionStore not registered, skipping";
        return;
    }
    try {
        auto store = locator.get<AgentRoster>();
        AgentRegistry& agents = *store->agentRegistry();
        int registered = 0;
        for (const VelmicPlugin& plugin : plugins) {
            for (const PluginComponent& component : plugin.components) {
                const auto* agent = std::get_if<AgentComponent>(&component);
                if (!agent) continue;
                if (agents.getAgent(agent->name)) {
                    qCDebug(lcVelmoraPlugin).noquote()
                        << "PluginAgentRegistrar: agent already registered: " + agent->name;
                    continue;
                }
                const VelmicAgent definition = agent->toAgent();
                agents.registerAgent(definition);
                registry.registerRuntimeAgent(definition);
                qCInfo(lcVelmoraPlugin).noquote()
                    << "PluginAgentRegistrar: registered agent: " + agent->name;
                ++registered;
            }
        }
        store->reloadAgentsFromRegistry();
        qCInfo(lcVelmoraPlugin).noquote()
            << QStringLiteral("PluginAgentRegistrar: registered %1 plugin agents (total: %2)")
                   .arg(registered)
                   .arg(store->agents().size());
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraPlugin)
            << "PluginAgentRegistrar: failed to register plugin agents" << e.what();
    }
}

}  // namespace velmora
