#include "models/nodes/agent_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kAgentAssistantNodeDataFields = json::fields<AgentAssistantNodeData>(
    "AgentAssistantNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("assistantId", &AgentAssistantNodeData::assistantId),
    json::required("img", &AgentAssistantNodeData::img));
constexpr auto kAgentCanvasNodeDataFields = json::fields<AgentCanvasNodeData>(
    "AgentCanvasNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("systemPrompt", &AgentCanvasNodeData::systemPrompt),
    json::required("navCategories", &AgentCanvasNodeData::navCategories));
constexpr auto kAgentGroupNodeDataFields = json::fields<AgentGroupNodeData>(
    "AgentGroupNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("sceneType", &AgentGroupNodeData::sceneType),
    json::required("flows", &AgentGroupNodeData::flows));
constexpr auto kAgentSidecarNodeDataFields = json::fields<AgentSidecarNodeData>(
    "AgentSidecarNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("systemPrompt", &AgentSidecarNodeData::systemPrompt),
    json::required("roleName", &AgentSidecarNodeData::roleName),
    json::required("model", &AgentSidecarNodeData::model),
    json::required("temperature", &AgentSidecarNodeData::temperature),
    json::required("rounds", &AgentSidecarNodeData::rounds));
constexpr auto kAgentSuperNodeDataFields = json::fields<AgentSuperNodeData>(
    "AgentSuperNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("systemPrompt", &AgentSuperNodeData::systemPrompt),
    json::required("flows", &AgentSuperNodeData::flows));
constexpr auto kBabelAgentNodeDataFields = json::fields<BabelAgentNodeData>(
    "BabelAgentNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("agentName", &BabelAgentNodeData::agentName),
    json::required("agentType", &BabelAgentNodeData::agentType));
constexpr auto kPromptSendNodeDataFields = json::fields<PromptSendNodeData>(
    "PromptSendNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("prompt", &PromptSendNodeData::prompt),
    json::required("roleName", &PromptSendNodeData::roleName),
    json::field("ragCodes", &PromptSendNodeData::ragCodes));
constexpr auto kCopilotConfigNodeDataFields = json::fields<CopilotConfigNodeData>(
    "CopilotConfigNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("decisionId", &CopilotConfigNodeData::decisionId),
    json::required("ragScore", &CopilotConfigNodeData::ragScore),
    json::required("cdBase", &CopilotConfigNodeData::cdBase),
    json::required("cdFactor", &CopilotConfigNodeData::cdFactor));
constexpr auto kWorkbenchNodeDataFields = json::fields<WorkbenchNodeData>(
    "WorkbenchNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("flows", &WorkbenchNodeData::flows));
constexpr auto kContentGenNodeDataFields = json::fields<ContentGenNodeData>(
    "ContentGenNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("agentName", &ContentGenNodeData::agentName));
constexpr auto kContentRecNodeDataFields = json::fields<ContentRecNodeData>(
    "ContentRecNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("agentName", &ContentRecNodeData::agentName));
constexpr auto kDataGenerateNodeDataFields = json::fields<DataGenerateNodeData>(
    "DataGenerateNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("prompt", &DataGenerateNodeData::prompt),
    json::required("role", &DataGenerateNodeData::role),
    json::field("ragCode", &DataGenerateNodeData::ragCode),
    json::required("ragCount", &DataGenerateNodeData::ragCount),
    json::required("containProfile", &DataGenerateNodeData::containProfile),
    json::field("fields", &DataGenerateNodeData::fields));

}  // namespace

AgentAssistantNodeData AgentAssistantNodeData::fromJson(const framework::Json& j) {
    return kAgentAssistantNodeDataFields.decode(j);
}
framework::Json AgentAssistantNodeData::toJson() const {
    return kAgentAssistantNodeDataFields.encode(*this);
}

AgentCanvasNodeData AgentCanvasNodeData::fromJson(const framework::Json& j) {
    return kAgentCanvasNodeDataFields.decode(j);
}
framework::Json AgentCanvasNodeData::toJson() const {
    return kAgentCanvasNodeDataFields.encode(*this);
}

AgentGroupNodeData AgentGroupNodeData::fromJson(const framework::Json& j) {
    return kAgentGroupNodeDataFields.decode(j);
}
framework::Json AgentGroupNodeData::toJson() const {
    return kAgentGroupNodeDataFields.encode(*this);
}

AgentSidecarNodeData AgentSidecarNodeData::fromJson(const framework::Json& j) {
    return kAgentSidecarNodeDataFields.decode(j);
}
framework::Json AgentSidecarNodeData::toJson() const {
    return kAgentSidecarNodeDataFields.encode(*this);
}

AgentSuperNodeData AgentSuperNodeData::fromJson(const framework::Json& j) {
    return kAgentSuperNodeDataFields.decode(j);
}
framework::Json AgentSuperNodeData::toJson() const {
    return kAgentSuperNodeDataFields.encode(*this);
}

BabelAgentNodeData BabelAgentNodeData::fromJson(const framework::Json& j) {
    return kBabelAgentNodeDataFields.decode(j);
}
framework::Json BabelAgentNodeData::toJson() const {
    return kBabelAgentNodeDataFields.encode(*this);
}

PromptSendNodeData PromptSendNodeData::fromJson(const framework::Json& j) {
    return kPromptSendNodeDataFields.decode(j);
}
framework::Json PromptSendNodeData::toJson() const {
    return kPromptSendNodeDataFields.encode(*this);
}

CopilotConfigNodeData CopilotConfigNodeData::fromJson(const framework::Json& j) {
    return kCopilotConfigNodeDataFields.decode(j);
}
framework::Json CopilotConfigNodeData::toJson() const {
    return kCopilotConfigNodeDataFields.encode(*this);
}

WorkbenchNodeData WorkbenchNodeData::fromJson(const framework::Json& j) {
    return kWorkbenchNodeDataFields.decode(j);
}
framework::Json WorkbenchNodeData::toJson() const { return kWorkbenchNodeDataFields.encode(*this); }

ContentGenNodeData ContentGenNodeData::fromJson(const framework::Json& j) {
    return kContentGenNodeDataFields.decode(j);
}
framework::Json ContentGenNodeData::toJson() const {
    return kContentGenNodeDataFields.encode(*this);
}

ContentRecNodeData ContentRecNodeData::fromJson(const framework::Json& j) {
    return kContentRecNodeDataFields.decode(j);
}
framework::Json ContentRecNodeData::toJson() const {
    return kContentRecNodeDataFields.encode(*this);
}

DataGenerateNodeData DataGenerateNodeData::fromJson(const framework::Json& j) {
    return kDataGenerateNodeDataFields.decode(j);
}
framework::Json DataGenerateNodeData::toJson() const {
    return kDataGenerateNodeDataFields.encode(*this);
}

}  // namespace models
