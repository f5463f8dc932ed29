#include "models/agent/data/agent_action_status.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kAgentActionStatusFields = json::fields<AgentActionStatus>(
    "AgentActionStatus", json::required("runningTime", &AgentActionStatus::runningTime),
    json::required("status", &AgentActionStatus::status));

AgentActionStatus AgentActionStatus::fromJson(const framework::Json& j) {
    return kAgentActionStatusFields.decode(j);
}

framework::Json AgentActionStatus::toJson() const { return kAgentActionStatusFields.encode(*this); }

}  // namespace models
