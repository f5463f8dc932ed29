#include "models/messages/agent_ready_message.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kAgentReadyMessageFields = json::fields<AgentReadyMessage>(
    "AgentReadyMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::field("style", &AgentReadyMessage::style),
    json::required("agentType", &AgentReadyMessage::agentType));

}  // namespace

AgentReadyMessage AgentReadyMessage::fromJson(const framework::Json& j) {
    AgentReadyMessage run = kAgentReadyMessageFields.decode(j);
    const auto found = j.find("processes");
    if (found == j.end() || found->is_null()) return run;
    if (!found->is_array()) {
        throw framework::JsonTypeError("processes",
                                       std::string("expected array, found ") + found->type_name());
    }
    run.processes.reserve(qsizetype(found->size()));
    for (const framework::Json& event : *found) {
        run.processes.append(AgentProcessMessage::fromJson(event));
    }
    return run;
}

framework::Json AgentReadyMessage::toJson() const {
    framework::Json j = kAgentReadyMessageFields.encode(*this);
    framework::Json events = framework::Json::array();
    for (const AgentProcessMessage& event : processes) events.push_back(event.toJson());
    j["processes"] = std::move(events);
    j["goalAchieved"] = goalAchieved;
    return j;
}

void AgentReadyMessage::append(AgentProcessMessage event) {
    if (event.dataAs<ActionExecutionResult>()) {
        AgentProcessMessage::switchRemoveEvent(processes,
                                               QStringLiteral("ActionExecutionStartEvent"));
    } else if (LlmResponse* response = std::get_if<LlmResponse>(&event.data)) {
        QString prompt =
            AgentProcessMessage::switchRemoveEvent(processes, QStringLiteral("LlmRequestEvent"));
        if (!prompt.isEmpty()) response->prompt = std::move(prompt);
    } else if (event.dataAs<GoalAchieved>() || event.completesCurrentRun()) {
        goalAchieved = true;
    }
    processes.append(std::move(event));
}

QString AgentReadyMessage::goal() const {
    for (const AgentProcessMessage& event : processes) {
        if (const GoalAchieved* reached = event.dataAs<GoalAchieved>()) {
            return reached->goal.description;
        }
    }
    return QStringLiteral("任务完成");
}

bool AgentReadyMessage::operator==(const AgentReadyMessage& other) const {
    return author == other.author && timestamp == other.timestamp && id == other.id &&
           sendObj == other.sendObj && processes == other.processes;
}

}  // namespace models
