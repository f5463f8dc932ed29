#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/agent/report/data_insight.h"
#include "models/json_literal.h"
#include "models/messages/agent_process_message.h"
#include "models/messages/agent_ready_message.h"

namespace {

using framework::Json;
using models::AgentProcessMessage;
using models::AgentReadyMessage;
using models_test::j;

AgentProcessMessage event(const char* eventType, Json data) {
    Json frame = {{"id", "run-1"}, {"type", 544}, {"eventType", eventType}, {"data", data}};
    return AgentProcessMessage::fromJson(frame);
}

AgentProcessMessage start(const char* description) {
    return event("ActionExecutionStartEvent",
                 {{"action", {{"name", "a"}, {"description", description}, {"canRerun", false}}}});
}

AgentProcessMessage result(const char* description) {
    return event("ActionExecutionResultEvent",
                 {{"action", {{"name", "a"}, {"description", description}, {"canRerun", false}}},
                  {"actionStatus", {{"runningTime", "1s"}, {"status", "ok"}}},
                  {"runningTime", "1s"}});
}

AgentProcessMessage request(const char* prompt) {
    return event("LlmRequestEvent", {{"prompt", prompt}});
}

AgentProcessMessage reply() { return event("LlmResponseEvent", {{"response", "答"}}); }

AgentProcessMessage goal(const char* description) {
    return event("GoalAchievedEvent", {{"goal", {{"name", "g"}, {"description", description}}}});
}

TEST(AgentProcessMessageTest, ChoosesThePayloadByEventType) {
    struct Case {
        const char* eventType;
        const char* data;
        std::size_t index;  // in models::AgentProcessData
    };
    const Case cases[] = {
        {"AgentProcessPlanFormulatedEvent",
         R"({"plan": {"actions": [{"name": "a", "description": "d", "canRerun": true}],
                      "goal": {"name": "g", "description": "gd"}}})",
         1},
        {"GoalAchievedEvent", R"({"goal": {"name": "g", "description": "d"}})", 2},
        {"ProgressUpdateEvent", R"({"goal": {"name": "g", "description": "d"}})", 2},
        {"ActionExecutionStartEvent",
         R"({"action": {"name": "a", "description": "d", "canRerun": false}})", 3},
        {"ActionExecutionResultEvent",
         R"({"action": {"name": "a", "description": "d", "canRerun": false},
             "actionStatus": {"runningTime": "1", "status": "ok"}, "runningTime": "1"})",
         4},
        {"LlmRequestEvent", R"({"prompt": "p"})", 5},
        {"LlmResponseEvent", R"({"response": {"x": 1}, "runningTime": "2s"})", 6},
        {"ObjectBoundEvent", R"({"response": [1, 2]})", 7},
        {"AgentProcessFinishedEvent", R"({"anything": 1})", 0},
        {"", R"({})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventType);
        EXPECT_EQ(event(c.eventType, j(c.data)).data.index(), c.index);
    }
}

TEST(AgentProcessMessageTest, DataThatIsNoObjectGivesTheEmptyPayload) {
    for (const char* data : {"null", "[1]", R"("text")", "3"}) {
        SCOPED_TRACE(data);
        EXPECT_TRUE(event("LlmRequestEvent", j(data)).dataAs<models::ProcessEmpty>());
    }
    const auto bare = AgentProcessMessage::fromJson(j(R"({"eventType": "ObjectBoundEvent"})"));
    EXPECT_TRUE(bare.dataAs<models::ProcessEmpty>());
}

TEST(AgentProcessMessageTest, DecodesTheOutputFromTheSchemaNameAndTheWholeMessage) {
    const auto bound = AgentProcessMessage::fromJson(j(R"({
        "eventType": "ObjectBoundEvent", "schema": "DATA_INSIGHT",
        "data": {"response": {"content": "睡眠改善"}}})"));
    const auto* payload = bound.dataAs<models::ObjectBound>();
    ASSERT_TRUE(payload && payload->schema);
    const auto* insight = payload->schema->as<models::DataInsight>();
    ASSERT_TRUE(insight);
    EXPECT_EQ(insight->content, QStringLiteral("睡眠改善"));
    EXPECT_EQ(payload->response, j(R"({"content": "睡眠改善"})"));

    const auto unknown = AgentProcessMessage::fromJson(j(R"({
        "eventType": "LlmResponseEvent", "schema": "NO_SUCH", "data": {"response": "x"}})"));
    const auto* response = unknown.dataAs<models::LlmResponse>();
    ASSERT_TRUE(response && response->schema);
    EXPECT_TRUE(response->schema->is<models::ProcessEmpty>());
}

TEST(AgentProcessMessageTest, HeaderDefaultsAndEncodingWithoutThePayload) {
    const auto bare = AgentProcessMessage::fromJson(j("{}"));
    EXPECT_EQ(bare.type, 544);
    EXPECT_EQ(bare.author, models::MessageUser::anonymous());
    EXPECT_TRUE(bare.id.isEmpty());
    EXPECT_EQ(bare.agentType, 0);
    EXPECT_TRUE(bare.eventType.isEmpty() && bare.response.isEmpty() && bare.schema.isEmpty());

    const auto full = AgentProcessMessage::fromJson(j(R"({
        "author": {"id": 7}, "timestamp": 5, "id": "r", "sendObj": 2, "type": 544,
        "agentType": 3.9, "eventType": "LlmRequestEvent", "response": "t", "schema": "S",
        "data": {"prompt": "p"}})"));
    EXPECT_EQ(full.toJson().dump(),
              R"({"author":{"nickName":null,"id":7,"imageUrl":null,"sendObj":null},)"
              R"("timestamp":5,"id":"r","sendObj":2,"type":544,"agentType":3,)"
              R"("eventType":"LlmRequestEvent","response":"t","schema":"S"})");
    // The payload is not compared.
    EXPECT_EQ(AgentProcessMessage::fromJson(full.toJson()), full);
}

TEST(AgentProcessMessageTest, RefusesFieldsAndPayloadsOfAnotherKind) {
    for (const char* text : {
             R"({"eventType": 5})",
             R"({"response": {"a": 1}})",
             R"({"author": {"nickName": "x"}})",
             R"({"eventType": "LlmRequestEvent", "data": {}})",
             R"({"eventType": "LlmRequestEvent", "data": {"prompt": 1}})",
             R"({"eventType": "ObjectBoundEvent", "schema": "DATA_INSIGHT",
                 "data": {"response": {"content": 3}}})",
             "[]",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(AgentProcessMessage::fromJson(j(text)), framework::JsonDecodeError);
    }
}

TEST(AgentProcessMessageTest, CompletesTheRunOnlyForTheEndingEvents) {
    for (const char* name :
         {"GoalAchievedEvent", "AgentProcessFinishedEvent", "AgentProcessWaitingEvent"}) {
        EXPECT_TRUE(event(name, nullptr).completesCurrentRun()) << name;
    }
    for (const char* name : {"ProgressUpdateEvent", "LlmResponseEvent", ""}) {
        EXPECT_FALSE(event(name, nullptr).completesCurrentRun()) << name;
    }
}

TEST(AgentProcessMessageTest, SwitchRemoveEventTakesTheNewestPendingEvent) {
    QList<AgentProcessMessage> processes = {request("p1"), start("A"), request("p2"), goal("g")};
    EXPECT_EQ(AgentProcessMessage::switchRemoveEvent(processes, "LlmRequestEvent"), "p2");
    ASSERT_EQ(processes.size(), 3);
    EXPECT_EQ(AgentProcessMessage::switchRemoveEvent(processes, "ActionExecutionStartEvent"), "");
    ASSERT_EQ(processes.size(), 2);
    EXPECT_EQ(AgentProcessMessage::switchRemoveEvent(processes, "ActionExecutionStartEvent"), "");
    EXPECT_EQ(processes.size(), 2);
    EXPECT_EQ(AgentProcessMessage::switchRemoveEvent(processes, "GoalAchievedEvent"), "");
    EXPECT_EQ(processes.size(), 2);
    EXPECT_EQ(AgentProcessMessage::switchRemoveEvent(processes, "LlmRequestEvent"), "p1");
    EXPECT_EQ(processes.size(), 1);
    QList<AgentProcessMessage> empty;
    EXPECT_EQ(AgentProcessMessage::switchRemoveEvent(empty, "LlmRequestEvent"), "");
}

TEST(AgentReadyMessageTest, AResponseReplacesItsRequestAndTakesThePrompt) {
    AgentReadyMessage run;
    run.append(request("P"));
    run.append(reply());
    ASSERT_EQ(run.processes.size(), 1);
    const auto* response = run.processes[0].dataAs<models::LlmResponse>();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->prompt, QStringLiteral("P"));
    EXPECT_FALSE(run.goalAchieved);

    AgentReadyMessage alone;
    alone.append(reply());
    EXPECT_FALSE(alone.processes[0].dataAs<models::LlmResponse>()->prompt);
}

TEST(AgentReadyMessageTest, AResultRemovesTheNewestStartWhateverItNames) {
    AgentReadyMessage run;
    run.append(start("A"));
    run.append(start("B"));
    run.append(result("C"));
    ASSERT_EQ(run.processes.size(), 2);
    EXPECT_EQ(run.processes[0].dataAs<models::ActionExecutionStart>()->action.description, "A");
    EXPECT_TRUE(run.processes[1].dataAs<models::ActionExecutionResult>());

    AgentReadyMessage empty;
    empty.append(result("C"));
    EXPECT_EQ(empty.processes.size(), 1);
}

TEST(AgentReadyMessageTest, TheEventsThatFinishTheRun) {
    struct Case {
        AgentProcessMessage event;
        bool finishes;
    };
    const Case cases[] = {
        {event("ProgressUpdateEvent", {{"goal", {{"name", "g"}, {"description", "d"}}}}), true},
        {event("AgentProcessWaitingEvent", "not an object"), true},
        {event("AgentProcessFinishedEvent", nullptr), true},
        {goal("g"), true},
        {event("GoalAchievedEvent", nullptr), true},
        {start("A"), false},
        {request("p"), false},
        {event("SomethingElse", nullptr), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.eventType.toStdString());
        AgentReadyMessage run;
        run.append(c.event);
        EXPECT_EQ(run.goalAchieved, c.finishes);
        EXPECT_EQ(run.processes.size(), 1);
    }
    AgentReadyMessage run;
    run.append(goal("g"));
    run.append(start("A"));
    EXPECT_TRUE(run.goalAchieved);
}

TEST(AgentReadyMessageTest, GoalIsTheFirstGoalEvent) {
    AgentReadyMessage run;
    EXPECT_EQ(run.goal(), QStringLiteral("任务完成"));
    run.append(start("A"));
    EXPECT_EQ(run.goal(), QStringLiteral("任务完成"));
    run.append(goal("第一"));
    run.append(goal("第二"));
    EXPECT_EQ(run.goal(), QStringLiteral("第一"));
}

TEST(AgentReadyMessageTest, DecodesARunAndItsEvents) {
    const auto bare = AgentReadyMessage::fromJson(j(R"({"author": {"id": 1}, "id": "r",
                                                        "agentType": 2})"));
    EXPECT_EQ(bare.type, 545);
    EXPECT_EQ(bare.style, 1);
    EXPECT_TRUE(bare.processes.isEmpty());
    EXPECT_FALSE(bare.goalAchieved);

    auto run = AgentReadyMessage::fromJson(j(R"({"author": {"id": 1}, "id": "r", "agentType": 2,
        "style": 3, "goalAchieved": true,
        "processes": [{"eventType": "LlmRequestEvent", "data": {"prompt": "p"}}]})"));
    EXPECT_FALSE(run.goalAchieved);
    ASSERT_EQ(run.processes.size(), 1);
    EXPECT_TRUE(run.processes[0].dataAs<models::LlmRequest>());
    run.append(reply());
    EXPECT_EQ(run.processes.size(), 1);

    const Json written = run.toJson();
    EXPECT_EQ(written["style"], 3);
    EXPECT_EQ(written["goalAchieved"], false);
    EXPECT_EQ(written["processes"][0]["eventType"], "LlmResponseEvent");
    EXPECT_FALSE(written["processes"][0].contains("data"));
    EXPECT_EQ(AgentReadyMessage::fromJson(written), run);

    for (const char* text :
         {R"({"author": {"id": 1}, "id": "r"})", R"({"id": "r", "agentType": 1})",
          R"({"author": {"id": 1}, "id": "r", "agentType": 1, "processes": {}})",
          R"({"author": {"id": 1}, "id": "r", "agentType": 1, "processes": [1]})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(AgentReadyMessage::fromJson(j(text)), framework::JsonDecodeError);
    }
}

}  // namespace
