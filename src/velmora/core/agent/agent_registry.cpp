#include "velmora/core/agent/agent_registry.h"

#include <algorithm>

#include "velmora/core/agent/agent_logging.h"
#include "velmora/core/agent/builtin_agents.h"

namespace velmora {

AgentRegistry::AgentRegistry() {
    qCInfo(lcVelmoraAgent) << "Registering built-in agents...";
    const QList<VelmicAgent> builtIns = builtInAgents();
    for (const VelmicAgent& agent : builtIns) registerAgent(agent);
    qCInfo(lcVelmoraAgent).noquote()
        << QStringLiteral("Registered %1 built-in agents").arg(builtIns.size());
}

void AgentRegistry::registerAgent(const VelmicAgent& agent) {
    auto existing = std::find_if(_agents.begin(), _agents.end(),
                                 [&](const VelmicAgent& a) { return a.id == agent.id; });
    if (existing != _agents.end()) {
        *existing = agent;
    } else {
        _agents.append(agent);
    }
    qCInfo(lcVelmoraAgent).noquote()
        << QStringLiteral("Registered agent: %1 (%2)").arg(agent.name, agent.id);
}

bool AgentRegistry::unregisterAgent(const QString& id) {
    const auto it = std::find_if(_agents.begin(), _agents.end(),
                                 [&](const VelmicAgent& a) { return a.id == id; });
    if (it == _agents.end()) return false;
    qCInfo(lcVelmoraAgent).noquote()
        << QStringLiteral("Unregistered agent: %1 (%2)").arg(it->name, it->id);
    _agents.erase(it);
    return true;
}

std::optional<VelmicAgent> AgentRegistry::getAgent(const QString& id) const {
    for (const VelmicAgent& agent : _agents) {
        if (agent.id == id) return agent;
    }
    return std::nullopt;
}

QList<VelmicAgent> AgentRegistry::getPrimaryAgents() const {
    QList<VelmicAgent> out;
    for (const VelmicAgent& agent : _agents) {
        if ((agent.mode == AgentMode::primary || agent.mode == AgentMode::all) && !agent.hidden) {
            out.append(agent);
        }
    }
    return out;
}

}  // namespace velmora
