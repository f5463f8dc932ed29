#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

#include "velmora/core/agent/velmic_agent.h"

namespace velmora {

class AgentExecutionStore;
class AgentRegistry;

// The agent selector's rules. Pure functions of their arguments.

// With picker ids (non-empty): the registry's agent of each id in order, unknown ids skipped.
// Otherwise the registry's visible primary agents in registry order.
QList<VelmicAgent> resolveAgentPickerAgents(const AgentRegistry& registry,
                                            const std::optional<QList<QString>>& pickerIds);
// "#" removed, "FF" put in front, read as hexadecimal: alpha from bits 24–31, red 16–23, green
// 8–15, blue 0–7, higher bits ignored; #2196F3 for no text, an empty text or one that is not
// hexadecimal.
QColor parseAgentColor(const std::optional<QString>& text);
// Auto mode: the last auto-selected agent's name, else the selected agent's, else "Auto".
// Otherwise the selected agent's name, else "Agent".
QString agentChipLabel(const AgentExecutionStore& store);

}  // namespace velmora
