#include "models/agent/data/agent_goal.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kAgentGoalFields =
    json::fields<AgentGoal>("AgentGoal", json::required("name", &AgentGoal::name),
                            json::required("description", &AgentGoal::description));

AgentGoal AgentGoal::fromJson(const framework::Json& j) { return kAgentGoalFields.decode(j); }

framework::Json AgentGoal::toJson() const { return kAgentGoalFields.encode(*this); }

}  // namespace models
