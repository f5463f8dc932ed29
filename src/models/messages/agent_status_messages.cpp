#include "models/messages/agent_status_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kAgentChangeMessageFields = json::fields<AgentChangeMessage>(
    "AgentChangeMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::required("leftAgent", &AgentChangeMessage::leftAgent),
    json::required("rightAgent", &AgentChangeMessage::rightAgent));

constexpr auto kAgentStateMessageFields = json::fields<AgentStateMessage>(
    "AgentStateMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::requiredNodeId, json::required("status", &AgentStateMessage::status));

constexpr auto kSessionRecordMessageFields = json::fields<SessionRecordMessage>(
    "SessionRecordMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::required("recordId", &SessionRecordMessage::recordId),
    json::required("textId", &SessionRecordMessage::textId),
    json::required("tableName", &SessionRecordMessage::tableName),
    json::required("workflowType", &SessionRecordMessage::workflowType),
    json::required("status", &SessionRecordMessage::status));

}  // namespace

AgentChangeMessage AgentChangeMessage::fromJson(const framework::Json& j) {
    return kAgentChangeMessageFields.decode(j);
}
framework::Json AgentChangeMessage::toJson() const {
    return kAgentChangeMessageFields.encode(*this);
}

AgentStateMessage AgentStateMessage::fromJson(const framework::Json& j) {
    return kAgentStateMessageFields.decode(j);
}
framework::Json AgentStateMessage::toJson() const { return kAgentStateMessageFields.encode(*this); }

SessionRecordMessage SessionRecordMessage::fromJson(const framework::Json& j) {
    return kSessionRecordMessageFields.decode(j);
}
framework::Json SessionRecordMessage::toJson() const {
    return kSessionRecordMessageFields.encode(*this);
}

}  // namespace models
