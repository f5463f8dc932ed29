#pragma once

#include <QList>
#include <memory>

#include "velmora/core/agent/velmic_agent.h"

namespace velmora {

class AgentRegistry;

// The selectable agents: their registry and the list drawn from it. The agent execution store
// holds them; the locator answers it for the store. UI thread only.
class AgentRoster {
public:
    virtual ~AgentRoster() = default;

    virtual const std::shared_ptr<AgentRegistry>& agentRegistry() const = 0;
    virtual const QList<VelmicAgent>& agents() const = 0;
    // Draws the list from the registry again.
    virtual void reloadAgentsFromRegistry() = 0;
};

}  // namespace velmora
