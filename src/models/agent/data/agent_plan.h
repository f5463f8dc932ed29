#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/data/agent_action.h"
#include "models/agent/data/agent_goal.h"

namespace models {

// The plan an agent made: its actions in order and its goal.
struct AgentPlan {
    QList<AgentAction> actions;
    AgentGoal goal;

    static AgentPlan fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const AgentPlan&) const = default;
};

}  // namespace models
