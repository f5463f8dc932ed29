#pragma once

#include "framework/core/json/json.h"
#include "models/messages/agent_process_message.h"

namespace agent_cards_test {

// Process events as the chat node sends them.
inline models::AgentProcessMessage processEvent(const char* eventType, framework::Json data,
                                                const char* schema = "") {
    return models::AgentProcessMessage::fromJson(
        {{"id", "run"}, {"eventType", eventType}, {"schema", schema}, {"data", std::move(data)}});
}

inline framework::Json action(const char* description) {
    return {{"name", "act"}, {"description", description}, {"canRerun", false}};
}

inline models::AgentProcessMessage planEvent(int actions) {
    framework::Json list = framework::Json::array();
    for (int i = 0; i < actions; ++i) list.push_back(action("step"));
    return processEvent(
        "AgentProcessPlanFormulatedEvent",
        {{"plan", {{"actions", list}, {"goal", {{"name", "g"}, {"description", "d"}}}}}});
}
inline models::AgentProcessMessage requestEvent() {
    return processEvent("LlmRequestEvent", {{"prompt", "p"}});
}
inline models::AgentProcessMessage responseEvent() {
    return processEvent("LlmResponseEvent", {{"response", "r"}});
}
inline models::AgentProcessMessage startEvent(const char* description) {
    return processEvent("ActionExecutionStartEvent", {{"action", action(description)}});
}
inline models::AgentProcessMessage resultEvent(const char* description) {
    return processEvent("ActionExecutionResultEvent",
                        {{"action", action(description)},
                         {"actionStatus", {{"runningTime", "1s"}, {"status", "ok"}}},
                         {"runningTime", "1s"}});
}
inline models::AgentProcessMessage goalEvent(const char* eventType = "GoalAchievedEvent") {
    return processEvent(eventType, {{"goal", {{"name", "g"}, {"description", "完成"}}}});
}
inline models::AgentProcessMessage boundEvent(framework::Json data) {
    return processEvent("ObjectBoundEvent", std::move(data), "DATA_INSIGHT");
}

}  // namespace agent_cards_test
