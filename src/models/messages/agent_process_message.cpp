#include "models/messages/agent_process_message.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/agent_schema_convert.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kAgentProcessMessageFields = json::fields<AgentProcessMessage>(
    "AgentProcessMessage", json::field("author", &MessageBody::author), keys::timestamp,
    json::field("id", &MessageBody::id), keys::sendObj, keys::type,
    json::field("agentType", &AgentProcessMessage::agentType),
    json::field("eventType", &AgentProcessMessage::eventType),
    json::field("response", &AgentProcessMessage::response),
    json::field("schema", &AgentProcessMessage::schema));

AgentProcessData decodeData(const AgentProcessMessage& message, const framework::Json& j) {
    const auto found = j.find("data");
    if (found == j.end() || !found->is_object()) return ProcessEmpty{};
    const framework::Json& data = *found;
    const QString& event = message.eventType;
    if (event == u"AgentProcessPlanFormulatedEvent") return PlanFormulated::fromJson(data);
    if (event == u"GoalAchievedEvent" || event == u"ProgressUpdateEvent") {
        return GoalAchieved::fromJson(data);
    }
    if (event == u"ActionExecutionStartEvent") return ActionExecutionStart::fromJson(data);
    if (event == u"ActionExecutionResultEvent") return ActionExecutionResult::fromJson(data);
    if (event == u"LlmRequestEvent") return LlmRequest::fromJson(data);
    if (event == u"LlmResponseEvent") {
        LlmResponse response = LlmResponse::fromJson(data);
        response.schema = convertToAgentSchema(message.schema, j);
        return response;
    }
    if (event == u"ObjectBoundEvent") {
        ObjectBound bound = ObjectBound::fromJson(data);
        bound.schema = convertToAgentSchema(message.schema, j);
        return bound;
    }
    return ProcessEmpty{};
}

// The index of the newest event whose payload is a T, or -1.
template <class T>
qsizetype newestOf(const QList<AgentProcessMessage>& processes) {
    for (qsizetype i = processes.size() - 1; i >= 0; --i) {
        if (processes[i].dataAs<T>()) return i;
    }
    return -1;
}

}  // namespace

AgentProcessMessage AgentProcessMessage::fromJson(const framework::Json& j) {
    AgentProcessMessage message = kAgentProcessMessageFields.decode(j);
    message.data = decodeData(message, j);
    return message;
}

framework::Json AgentProcessMessage::toJson() const {
    return kAgentProcessMessageFields.encode(*this);
}

bool AgentProcessMessage::completesCurrentRun() const {
    return eventType == u"GoalAchievedEvent" || eventType == u"AgentProcessFinishedEvent" ||
           eventType == u"AgentProcessWaitingEvent";
}

QString AgentProcessMessage::switchRemoveEvent(QList<AgentProcessMessage>& processes,
                                               const QString& eventName) {
    if (eventName == u"ActionExecutionStartEvent") {
        if (const qsizetype at = newestOf<ActionExecutionStart>(processes); at >= 0) {
            processes.removeAt(at);
        }
    } else if (eventName == u"LlmRequestEvent") {
        if (const qsizetype at = newestOf<LlmRequest>(processes); at >= 0) {
            QString prompt = processes[at].dataAs<LlmRequest>()->prompt;
            processes.removeAt(at);
            return prompt;
        }
    }
    return {};
}

bool AgentProcessMessage::operator==(const AgentProcessMessage& other) const {
    return author == other.author && timestamp == other.timestamp && id == other.id &&
           sendObj == other.sendObj && eventType == other.eventType && response == other.response;
}

}  // namespace models
