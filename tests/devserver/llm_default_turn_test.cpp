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

}  // namespace
