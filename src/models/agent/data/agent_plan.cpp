#include "models/agent/data/agent_plan.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kAgentPlanFields =
    json::fields<AgentPlan>("AgentPlan", json::required("actions", &AgentPlan::actions),
                            json::required("goal", &AgentPlan::goal));

AgentPlan AgentPlan::fromJson(const framework::Json& j) { return kAgentPlanFields.decode(j); }

framework::Json AgentPlan::toJson() const { return kAgentPlanFields.encode(*this); }

}  // namespace models
