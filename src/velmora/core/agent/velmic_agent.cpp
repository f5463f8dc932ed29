#include "velmora/core/agent/velmic_agent.h"

#include "velmora/core/plugin/agent_component.h"

namespace velmora {

QString agentModeName(AgentMode mode) {
    switch (mode) {
        case AgentMode::primary:
            return QStringLiteral("primary");
        case AgentMode::subagent:
            return QStringLiteral("subagent");
        case AgentMode::inline_:
            return QStringLiteral("inline");
        case AgentMode::all:
            return QStringLiteral("all");
    }
    return {};
}

QString agentModeText(AgentMode mode) { return QStringLiteral("AgentMode.") + agentModeName(mode); }

VelmicAgent VelmicAgent::fromComponent(const AgentComponent& component) {
    VelmicAgent agent;
    agent.id = component.name;
    agent.name = component.name;
    agent.description = component.description;
    agent.tools = component.tools;
    agent.model = component.model;
    agent.color = component.color;
    agent.keywords = component.keywords;
    agent.capabilityProfiles = component.capabilityProfiles;
    agent.systemPrompt = component.content;
    agent.outputContract = component.output;
    const QString mode = component.mode.toLower();
    for (AgentMode m : {AgentMode::primary, AgentMode::subagent, AgentMode::inline_}) {
        if (mode == agentModeName(m)) agent.mode = m;
    }
    return agent;
}

QString VelmicAgent::toString() const {
    return QStringLiteral("VelmicAgent(id: %1, name: %2, model: %3, tools: %4)")
        .arg(id, name, model.value_or(QStringLiteral("null")), QString::number(tools.size()));
}

}  // namespace velmora
