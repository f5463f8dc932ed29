#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/core/agent/velmic_agent.h"

namespace velmora {

// The agents that can run, by id in registration order; starts with the built-in agents.
class AgentRegistry {
public:
    AgentRegistry();

    // ("register" in the agent framework's vocabulary; the word is reserved in C++.)
    // Stores the agent under its id; an id already present is replaced in its first position.
    void registerAgent(const VelmicAgent& agent);
    // Removes the agent of that id; false when none is held.
    bool unregisterAgent(const QString& id);
    std::optional<VelmicAgent> getAgent(const QString& id) const;
    QList<VelmicAgent> getAllAgents() const { return _agents; }
    // The agents of mode primary or all that are not hidden.
    QList<VelmicAgent> getPrimaryAgents() const;

private:
    QList<VelmicAgent> _agents;
};

}  // namespace velmora
