#include "models/assistant/agent_flow_item_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kAgentFlowItemDataFields =
    json::fields<AgentFlowItemData>("AgentFlowItemData", json::field("id", &AgentFlowItemData::id),
                                    json::required("jsonId", &AgentFlowItemData::jsonId),
                                    json::required("name", &AgentFlowItemData::name),
                                    json::field("agentName", &AgentFlowItemData::agentName),
                                    json::required("icon", &AgentFlowItemData::icon),
                                    json::required("prompt", &AgentFlowItemData::prompt),
                                    json::required("description", &AgentFlowItemData::description),
                                    json::required("alias", &AgentFlowItemData::alias),
                                    json::required("type", &AgentFlowItemData::type),
                                    json::required("flowType", &AgentFlowItemData::flowType),
                                    json::field("chats", &AgentFlowItemData::chats),
                                    json::field("agents", &AgentFlowItemData::agents),
                                    json::field("tmpId", &AgentFlowItemData::tmpId));

}  // namespace

AgentFlowItemData AgentFlowItemData::fromJson(const framework::Json& j) {
    return kAgentFlowItemDataFields.decode(j);
}
framework::Json AgentFlowItemData::toJson() const { return kAgentFlowItemDataFields.encode(*this); }

}  // namespace models
