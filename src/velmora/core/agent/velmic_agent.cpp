#include "velmora/core/agent/velmic_agent.h"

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

QString VelmicAgent::toString() const {
    return QStringLiteral("VelmicAgent(id: %1, name: %2, model: %3, tools: %4)")
        .arg(id, name, model.value_or(QStringLiteral("null")), QString::number(tools.size()));
}

}  // namespace velmora
