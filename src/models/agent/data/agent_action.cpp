#include "models/agent/data/agent_action.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kAgentActionFields =
    json::fields<AgentAction>("AgentAction", json::required("name", &AgentAction::name),
                              json::required("description", &AgentAction::description),
                              json::required("canRerun", &AgentAction::canRerun));

AgentAction AgentAction::fromJson(const framework::Json& j) { return kAgentActionFields.decode(j); }

framework::Json AgentAction::toJson() const { return kAgentActionFields.encode(*this); }

}  // namespace models
