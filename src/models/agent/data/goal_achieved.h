#pragma once

#include "framework/core/json/json.h"
#include "models/agent/data/agent_goal.h"
#include "models/agent/data/process_data.h"

namespace models {

// The payload of "GoalAchievedEvent" and of "ProgressUpdateEvent".
struct GoalAchieved : ProcessData {
    AgentGoal goal;

    static GoalAchieved fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const GoalAchieved&) const = default;
};

}  // namespace models
