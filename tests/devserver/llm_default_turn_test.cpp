#include "devserver/llm_default_turn.h"

#include <gtest/gtest.h>

namespace {

using devserver::defaultChatTurn;
using framework::Json;

Json tool(const char* name) { return Json{{"type", "function"}, {"function", {{"name", name}}}}; }

Json request(const Json& tools, const char* lastRole) {
    return Json{{"stream", true},
                {"tools", tools},
                {"messages", Json::array({Json{{"role", "user"}, {"content", "看看"}},
                                          Json{{"role", lastRole}, {"content", "x"}}})}};
}

// The streamed body as one text.
QByteArray bodyOf(const devserver::LlmReply& reply) {
    QByteArray all;
    for (const auto& segment : reply.segments) all += segment.bytes;
    return all;
}

TEST(LlmDefaultTurnTest, AToolRoundThenAnAnswerWithATableAndAFormula) {
    const Json offered = Json::array({tool("read_file"), tool("glob"), tool("todowrite")});
    const auto round = defaultChatTurn(request(offered, "user"));
    ASSERT_TRUE(round);
    const QByteArray calls = bodyOf(*round);
    EXPECT_TRUE(calls.contains(R"("name":"glob")"));
    EXPECT_TRUE(calls.contains(R"("name":"todowrite")"));
    EXPECT_TRUE(calls.contains(R"("finish_reason":"tool_calls")"));
    EXPECT_TRUE(calls.endsWith("data: [DONE]\n\n"));

    const auto answer = defaultChatTurn(request(offered, "tool"));
    ASSERT_TRUE(answer);
    QString text;
    for (const auto& segment : answer->segments) {
        const QByteArray line = segment.bytes.mid(6).trimmed();
        const auto chunk = framework::json::tryParse(line);
        if (!chunk || !chunk->contains("choices")) continue;
        const Json delta = (*chunk)["choices"][0]["delta"];
        if (delta.contains("content")) text += delta["content"].get<QString>();
    }
    EXPECT_TRUE(text.contains("| 项目 | 说明 |"));
    EXPECT_TRUE(text.contains("\\[ \\bar{x} = \\frac{1}{n}\\sum_{i=1}^{n} x_i \\]"));
    EXPECT_FALSE(text.contains('$'));
}

TEST(LlmDefaultTurnTest, OnlyWhatIsOfferedIsCalledAndNothingWithoutTools) {
    const auto todoOnly = defaultChatTurn(request(Json::array({tool("todowrite")}), "user"));
    ASSERT_TRUE(todoOnly);
    EXPECT_FALSE(bodyOf(*todoOnly).contains("call_default_list"));
    EXPECT_TRUE(bodyOf(*todoOnly).contains("call_default_todo"));
    EXPECT_FALSE(defaultChatTurn(request(Json::array({tool("read_file")}), "user")));
    EXPECT_FALSE(defaultChatTurn(request(Json::array(), "user")));
    EXPECT_FALSE(defaultChatTurn(request(Json::array({tool("glob")}), "assistant")));
    EXPECT_FALSE(defaultChatTurn(Json("not an object")));
}

TEST(LlmDefaultTurnTest, TheCardWorkflowBenchValidatesThenRendersItsForm) {
    const Json offered = Json::array(
        {tool("skill"), tool("validate_creative_spec"), tool("render_creative_artifact")});
    const auto afterUser = defaultChatTurn(request(offered, "user"));
    ASSERT_TRUE(afterUser);
    EXPECT_TRUE(bodyOf(*afterUser).contains(R"("name":"validate_creative_spec")"));
    EXPECT_FALSE(bodyOf(*afterUser).contains("render_creative_artifact"));

    Json validated = request(offered, "tool");
    validated["messages"].back()["tool_call_id"] = "call_creative_validate";
    const auto afterValidate = defaultChatTurn(validated);
    ASSERT_TRUE(afterValidate);
    EXPECT_TRUE(bodyOf(*afterValidate).contains(R"("name":"render_creative_artifact")"));

    Json rendered = request(offered, "tool");
    rendered["messages"].back()["tool_call_id"] = "call_creative_render";
    const auto afterRender = defaultChatTurn(rendered);
    ASSERT_TRUE(afterRender);
    EXPECT_TRUE(bodyOf(*afterRender).contains(R"("finish_reason":"stop")"));
    EXPECT_FALSE(bodyOf(*afterRender).contains("tool_calls"));
}

TEST(LlmDefaultTurnTest, TheResearchBenchProfilesThenDeliversABarChart) {
    const Json offered = Json::array(
        {tool("glob"), tool("scholar_dataset_profile"), tool("deliver_scholar_artifact")});
    const auto afterUser = defaultChatTurn(request(offered, "user"));
    ASSERT_TRUE(afterUser);
    EXPECT_TRUE(bodyOf(*afterUser).contains(R"("name":"scholar_dataset_profile")"));
    EXPECT_FALSE(bodyOf(*afterUser).contains("call_default_list"));

    Json profiled = request(offered, "tool");
    profiled["messages"].back()["tool_call_id"] = "call_scholar_profile";
    const auto afterProfile = defaultChatTurn(profiled);
    ASSERT_TRUE(afterProfile);
    EXPECT_TRUE(bodyOf(*afterProfile).contains(R"("name":"deliver_scholar_artifact")"));
    EXPECT_TRUE(bodyOf(*afterProfile).contains("chart_spec"));

    Json delivered = request(offered, "tool");
    delivered["messages"].back()["tool_call_id"] = "call_scholar_deliver";
    const auto afterDelivery = defaultChatTurn(delivered);
    ASSERT_TRUE(afterDelivery);
    EXPECT_TRUE(bodyOf(*afterDelivery).contains(R"("finish_reason":"stop")"));
}

// A conversation of the knowledge-library bench: the hidden prompt, then each round of calls
// with the given results.
Json zareveConversation(const std::vector<std::pair<Json, Json>>& rounds) {
    Json messages = Json::array({Json{{"role", "user"}, {"content", "继续执行已确认的任务"}}});
    for (const auto& [call, result] : rounds) {
        messages.push_back(
            {{"role", "assistant"}, {"content", ""}, {"tool_calls", Json::array({call})}});
        messages.push_back({{"role", "tool"}, {"tool_call_id", call["id"]}, {"content", result}});
    }
    return Json{{"stream", true},
                {"tools", Json::array({tool("zareve_search_sources"), tool("zareve_fetch_source"),
                                       tool("zareve_record_production_page"),
                                       tool("deliver_zareve_draft")})},
                {"messages", messages}};
}

Json zareveCall(const char* id, const char* name) {
    return {{"id", id}, {"type", "function"}, {"function", {{"name", name}, {"arguments", "{}"}}}};
}

TEST(LlmDefaultTurnTest, TheKnowledgeBenchSearchesFirstAndStopsWhereAStepFails) {
    const auto first = defaultChatTurn(zareveConversation({}));
    ASSERT_TRUE(first);
    EXPECT_TRUE(bodyOf(*first).contains(R"("name":"zareve_search_sources")"));
    EXPECT_TRUE(bodyOf(*first).contains(R"(\"providerId\":\"europepmc\")"));

    const Json search = zareveCall("call_zareve_search_1", "zareve_search_sources");
    const Json fetch = zareveCall("call_zareve_fetch_1_0", "zareve_fetch_source");
    const Json record = zareveCall("call_zareve_record_1", "zareve_record_production_page");
    const Json deliver = zareveCall("call_zareve_deliver", "deliver_zareve_draft");
    const Json page = framework::json::parse(QByteArray(
        R"({"items": [{"hitId": "europepmc.med.1", "providerId": "europepmc"}],
            "nextCursor": "page-2"})"));
    const Json fetched = framework::json::parse(QByteArray(
        R"({"artifact": {"id": "source.b1", "digest": "sha256:00"}, "batchId": "b1",
            "locator": "MED:1", "availability": "metadata_only"})"));
    const struct {
        const char* name;
        std::vector<std::pair<Json, Json>> rounds;
        const char* expected;
    } cases[] = {
        {"hits are fetched", {{search, page.dump()}}, R"("name":"zareve_fetch_source")"},
        {"no hits", {{search, R"({"items": []})"}}, "stop"},
        {"a failed search", {{search, "zareve_authoring.source_transport"}}, "stop"},
        {"fetches are recorded",
         {{search, page.dump()}, {fetch, fetched.dump()}},
         R"(\"acceptedSourceRefs\":[{\"id\":\"source.b1\")"},
        {"a refused record",
         {{search, page.dump()}, {fetch, fetched.dump()}, {record, "本页筛选未记录"}},
         "stop"},
        {"the next page",
         {{search, page.dump()},
          {fetch, fetched.dump()},
          {record, R"({"nextAction": "nextPage", "collectionComplete": false})"}},
         R"(\"cursor\":\"page-2\")"},
        {"complete",
         {{search, page.dump()},
          {fetch, fetched.dump()},
          {record, R"({"nextAction": "stopSatisfied", "collectionComplete": true})"}},
         R"("name":"deliver_zareve_draft")"},
        {"delivered",
         {{deliver, R"({"draftId": "d", "baseRevision": 0, "saved": false})"}},
         "stop"},
        {"must continue", {{deliver, R"({"status": "continue_required"})"}}, "stop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = defaultChatTurn(zareveConversation(c.rounds));
        ASSERT_TRUE(reply);
        const QByteArray body = bodyOf(*reply);
        if (QByteArray(c.expected) == "stop") {
            EXPECT_TRUE(body.contains(R"("finish_reason":"stop")"));
            EXPECT_FALSE(body.contains("tool_calls"));
        } else {
            EXPECT_TRUE(body.contains(c.expected)) << body.toStdString();
        }
    }
    EXPECT_FALSE(defaultChatTurn(Json{{"stream", true},
                                      {"tools", zareveConversation({})["tools"]},
                                      {"messages", Json::array({Json{{"role", "system"}}})}}));
}

}  // namespace
