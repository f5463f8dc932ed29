#include "velmora/widgets/input/widgets/agent_selector_rules.h"

#include "velmora/core/agent/agent_registry.h"
#include "velmora/stores/agent_execution_store.h"

namespace velmora {

QList<VelmicAgent> resolveAgentPickerAgents(const AgentRegistry& registry,
                                            const std::optional<QList<QString>>& pickerIds) {
    QList<VelmicAgent> agents;
    if (pickerIds && !pickerIds->isEmpty()) {
        for (const QString& id : *pickerIds)
            if (std::optional<VelmicAgent> agent = registry.getAgent(id)) agents.append(*agent);
        return agents;
    }
    for (const VelmicAgent& agent : registry.getPrimaryAgents())
        if (!agent.hidden) agents.append(agent);
    return agents;
}

QColor parseAgentColor(const std::optional<QString>& text) {
    const QColor blue(0x21, 0x96, 0xF3);
    if (!text || text->isEmpty()) return blue;
    const QString digits = QStringLiteral("FF") + QString(*text).remove(QLatin1Char('#'));
    quint32 value = 0;  // only the low 32 bits count, so wrapping is what is wanted
    for (const QChar c : digits) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0) return blue;
        value = value * 16u + quint32(digit);
    }
    return QColor::fromRgba(value);
}

QString agentChipLabel(const AgentExecutionStore& store) {
    const std::optional<VelmicAgent>& selected = store.selectedBuiltinAgent();
    if (store.isAutoMode()) {
        if (const std::optional<QString>& id = store.lastAutoSelectedAgentId())
            if (std::optional<VelmicAgent> agent = store.agentRegistry()->getAgent(*id))
                return agent->name;
        return selected ? selected->name : QStringLiteral("Auto");
    }
    return selected ? selected->name : QStringLiteral("Agent");
}

}  // namespace velmora
