#include <gtest/gtest.h>

#include "models/agent/data/action_execution_result.h"
#include "models/agent/data/action_execution_start.h"
#include "models/agent/data/goal_achieved.h"
#include "models/agent/data/llm_request.h"
#include "models/agent/data/llm_response.h"
#include "models/agent/data/object_bound.h"
#include "models/agent/data/plan_formulated.h"
#include "models/agent/data/process_empty.h"
#include "models/agent/decode_rows.h"
#include "models/agent/history/his_past.h"

namespace {

using framework::Json;
using models_testing::DecodeRow;
using models_testing::written;
namespace m = models;

constexpr const char* kAction = R"({"name":"n","description":"d","canRerun":true})";

std::string with(const std::string& key, const std::string& value) {
    return "{\"" + key + "\":" + value + "}";
}

TEST(ProcessPayloads, ReadAndWriteTheirTables) {
    const std::string action = kAction;
    const std::string goal = R"({"name":"g","description":"x"})";
    const std::string plan = R"({"actions":[)" + action + R"(],"goal":)" + goal + "}";
    models_testing::expectRows({
        {"empty reads anything", written<m::ProcessEmpty>, R"({"a":1})", "{}"},
        {"request", written<m::LlmRequest>, R"({"prompt":"p","x":1})", R"({"prompt":"p"})"},
        {"request without prompt", written<m::LlmRequest>, "{}", "TypeError:prompt"},
        {"request with a number", written<m::LlmRequest>, R"({"prompt":3})", "TypeError:prompt"},
        {"response keeps any value and never reads prompt", written<m::LlmResponse>,
         R"({"response":[1,{"a":2}],"runningTime":"3s","prompt":"ignored"})",
         R"({"response":[1,{"a":2}],"runningTime":"3s","prompt":null})"},
        {"response without keys", written<m::LlmResponse>, "{}",
         R"({"response":null,"runningTime":null,"prompt":null})"},
        {"response with a number as running time", written<m::LlmResponse>, R"({"runningTime":3})",
         "TypeError:runningTime"},
        {"bound object keeps a list", written<m::ObjectBound>, R"({"response":[1,"a"]})",
         R"({"response":[1,"a"]})"},
        {"bound object without keys", written<m::ObjectBound>, "{}", R"({"response":null})"},
        {"start", written<m::ActionExecutionStart>, with("action", action), with("action", action)},
        {"start with a list as action", written<m::ActionExecutionStart>, with("action", "[]"),
         "TypeError:action"},
        {"start with a number as canRerun", written<m::ActionExecutionStart>,
         with("action", R"({"name":"n","description":"d","canRerun":1})"), "TypeError:canRerun"},
        {"result", written<m::ActionExecutionResult>,
         R"({"runningTime":"1s","actionStatus":{"status":"ok","runningTime":"1s"},"action":)" +
             action + "}",
         R"({"action":)" + action +
             R"(,"actionStatus":{"runningTime":"1s","status":"ok"},"runningTime":"1s"})"},
        {"result without running time", written<m::ActionExecutionResult>,
         R"({"actionStatus":{"status":"ok","runningTime":"1s"},"action":)" + action + "}",
         "TypeError:runningTime"},
        {"result without status text", written<m::ActionExecutionResult>,
         R"({"runningTime":"1s","actionStatus":{"runningTime":"1s"},"action":)" + action + "}",
         "TypeError:status"},
        {"goal", written<m::GoalAchieved>, with("goal", goal), with("goal", goal)},
        {"goal missing", written<m::GoalAchieved>, "{}", "TypeError:goal"},
        {"plan", written<m::PlanFormulated>, with("plan", plan), with("plan", plan)},
        {"plan without actions is refused", written<m::PlanFormulated>,
         with("plan", with("goal", goal)), "TypeError:actions"},
        {"plan with empty actions", written<m::PlanFormulated>,
         with("plan", R"({"actions":[],"goal":)" + goal + "}"),
         with("plan", R"({"actions":[],"goal":)" + goal + "}")},
        {"plan with a text among actions", written<m::PlanFormulated>,
         with("plan", R"({"actions":["a"],"goal":)" + goal + "}"), "TypeError:AgentAction"},
        {"plan with actions as an object", written<m::PlanFormulated>,
         with("plan", R"({"actions":{},"goal":)" + goal + "}"), "TypeError:actions"},
    });
}

TEST(ProcessPayloads, ResponseWritesItsSetPromptButNeverItsSchema) {
    auto response = m::LlmResponse::fromJson(Json::parse(R"({"response":"r"})"));
    EXPECT_FALSE(response.schema);
    response.prompt = QStringLiteral("asked");
    response.schema = m::AgentSchema::of(m::HisPast{});
    EXPECT_EQ(response.toJson().dump(), R"({"response":"r","runningTime":null,"prompt":"asked"})");
    EXPECT_FALSE(m::LlmResponse::fromJson(response.toJson()).schema);
}

TEST(ProcessPayloads, DeeplyNestedResponseIsRefusedBeforeItIsCopied) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Json payload = Json::parse("{\"response\":" + deep + "}");
    for (const auto& read : {+[](const Json& j) { m::LlmResponse::fromJson(j); },
                             +[](const Json& j) { m::ObjectBound::fromJson(j); }}) {
        try {
            read(payload);
            ADD_FAILURE() << "a 100,000-level response was copied";
        } catch (const framework::JsonFormatError& e) {
            EXPECT_EQ(e.key(), "response");
        }
    }
    const Json shallow =
        Json::parse(R"({"response":)" + std::string(64, '[') + std::string(64, ']') + "}");
    EXPECT_EQ(m::ObjectBound::fromJson(shallow).response, shallow["response"]);
}

}  // namespace
