#include <gtest/gtest.h>

#include "support/print_to.h"
#include "velmora/core/provider/providers/base_provider.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/provider/reasoning_policy.h"
#include "velmora/core/provider/transform/message_transformer.h"
#include "velmora/core/provider/transform/parameter_adapter.h"
#include "velmora/support/provider_fixture.h"

namespace {

using framework::Json;
using velmora::ContentPart;
using velmora::ImageContent;
using velmora::Message;
using velmora::MessageRole;
using velmora::Model;
using velmora::TextContent;
using velmora::ToolCallContent;
using velmora::ToolResultContent;

Model model(const QString& provider, const QString& id) {
    Model m;
    m.providerID = provider;
    m.id = id;
    m.limit.output = 777;
    return m;
}

Message message(MessageRole role, QList<ContentPart> parts) {
    return Message{role, std::move(parts), std::nullopt, std::nullopt};
}

TEST(MessageTransformerTest, ImagesBecomeErrorTextsInUserMessagesOfTextOnlyModels) {
    const QList<Message> in = {
        message(MessageRole::user, {TextContent{"see"}, ImageContent{"data:x", "image/png"}}),
        message(MessageRole::assistant, {ImageContent{"data:y", std::nullopt}})};
    const QList<Message> out = velmora::MessageTransformer::transform(in, model("aliyun", "qwen"));
    EXPECT_EQ(out[0].content,
              (QList<ContentPart>{TextContent{"see"},
                                  TextContent{"ERROR: This model does not support image input."}}));
    EXPECT_EQ(out[1], in[1]);
}

TEST(MessageTransformerTest, ClaudeMarksTheFirstTwoSystemAndLastTwoOtherMessages) {
    QList<Message> in;
    for (int i = 0; i < 3; ++i) in.append(Message::system(QString("s%1").arg(i)));
    for (const char* text : {"u1", "a", "b", "u1"}) in.append(Message::text(text));
    in.append(Message::text("  "));
    const QList<Message> out = velmora::MessageTransformer::transform(in, model("x", "claude-3"));
    ASSERT_EQ(out.size(), 7) << "the blank message is dropped after the marks";
    const Json mark = {{"cache_control", {{"type", "ephemeral"}}}};
    QList<bool> marked;
    for (const Message& m : out) marked.append(m.providerOptions == mark);
    EXPECT_EQ(marked, (QList<bool>{true, true, false, true, false, false, true}))
        << "the last two were u1 and the blank one; the earlier equal u1 is marked too";
}

TEST(MessageTransformerTest, MistralIdsAreCutToNineAlphanumericsAndToolTurnsGetDone) {
    const QList<Message> in = {
        message(MessageRole::assistant, {ToolCallContent{"call_abc-123xyz", "t", {}}}),
        message(MessageRole::tool, {ToolResultContent{"x_1", "r", std::nullopt}}),
        Message::text("next")};
    const QList<Message> out =
        velmora::MessageTransformer::transform(in, model("m", "mistral-large"));
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(std::get<ToolCallContent>(out[0].content[0]).id, "callabc12");
    EXPECT_EQ(std::get<ToolResultContent>(out[1].content[0]).toolCallId, "x10000000");
    EXPECT_EQ(out[2].role, MessageRole::assistant);
    EXPECT_EQ(out[2].text(), "Done.");
}

TEST(ParameterAdapterTest, FillsDefaultsByModelAndKeepsGivenValues) {
    Json out = velmora::ParameterAdapter::adapt({}, model("aliyun", "QWEN-max"));
    EXPECT_EQ(out, Json({{"temperature", 0.55}, {"top_p", 1.0}, {"max_tokens", 777}}));
    out = velmora::ParameterAdapter::adapt({{"temperature", nullptr}}, model("openai", "gpt-4o"));
    EXPECT_TRUE(out["temperature"].is_null()) << "a given value stays";
    // A model without a default sends none: no null reaches the vendor.
    EXPECT_FALSE(out.contains("top_p"));
    EXPECT_FALSE(velmora::ParameterAdapter::adapt({}, model("deepseek", "deepseek-reasoner"))
                     .contains("temperature"));
    Model reasoning = model("openai", "o3");
    reasoning.capabilities.reasoning = true;
    EXPECT_EQ(velmora::ParameterAdapter::adapt({}, reasoning)["variants"].size(), 4u);
    reasoning.providerID = "deepseek";
    EXPECT_EQ(velmora::ParameterAdapter::adapt({}, reasoning)["variants"], Json::object());
    reasoning.providerID = "anthropic";
    EXPECT_EQ(velmora::ParameterAdapter::adapt(
                  {}, reasoning)["variants"]["max"]["thinking"]["budget_tokens"],
              31999);
}

TEST(ReasoningPolicyTest, ReasoningIsSwitchedOffByProvider) {
    const Json given = {{"enable_thinking", true},
                        {"thinking", {{"type", "enabled"}}},
                        {"chat_template_kwargs", {{"k", 1}, {"enable_thinking", true}}}};
    const struct {
        QString provider;
        Json expected;
    } rows[] = {
        {"deepseek",
         {{"thinking", {{"type", "disabled"}}},
          {"chat_template_kwargs", {{"k", 1}, {"enable_thinking", true}}}}},
        {"aliyun",
         {{"enable_thinking", false},
          {"chat_template_kwargs", {{"k", 1}, {"enable_thinking", true}}}}},
        {"ombrix", {{"chat_template_kwargs", {{"k", 1}, {"enable_thinking", false}}}}},
        {"anthropic",
         {{"enable_thinking", true},
          {"chat_template_kwargs", {{"k", 1}, {"enable_thinking", true}}}}},
        {"volcengine", given},
    };
    for (const auto& row : rows) {
        const Json out = velmora::resolveProviderReasoningOptions(given, row.provider, false);
        for (auto it = row.expected.begin(); it != row.expected.end(); ++it) {
            EXPECT_EQ(out[it.key()], it.value()) << row.provider.toStdString() << " " << it.key();
        }
        EXPECT_EQ(out.size(), row.expected.size()) << row.provider.toStdString();
    }
    // A DeepSeek model that always reasons gets no switch against its nature.
    const Json reasoner = velmora::resolveProviderReasoningOptions(given, "deepseek", true);
    EXPECT_FALSE(reasoner.contains("thinking"));
    EXPECT_FALSE(reasoner.contains("enable_thinking"));
    EXPECT_EQ(velmora::resolveProviderReasoningOptions(given, "aliyun", true)["enable_thinking"],
              false);
    EXPECT_EQ(velmora::reasoningPolicyText(velmora::ReasoningPolicy::inherit),
              "ReasoningPolicy.inherit");
}

TEST(OpenAIConversionTest, TheSharedConversionMergesSystemTextAndSendsToolTurns) {
    const QList<Message> in = {
        Message::system("a"),
        Message::text("hi"),
        Message::system("b"),
        message(MessageRole::assistant, {TextContent{"x"}, ToolCallContent{"c", "t", {{"q", 1}}}}),
        message(MessageRole::tool, {ToolResultContent{"c", "r1", std::nullopt},
                                    ToolResultContent{"d", "r2", std::nullopt}}),
        message(MessageRole::user, {TextContent{"t"}, ImageContent{"u", std::nullopt}})};
    const Json out = velmora::BaseProvider::convertToOpenAIFormatWithSystem(in);
    const Json expected = framework::json::parse(QByteArray(R"([
        {"role":"system","content":"a\n\nb"},
        {"role":"user","content":"hi"},
        {"role":"assistant","content":"x","tool_calls":[{"id":"c","type":"function","function":{"name":"t","arguments":"{\"q\":1}"}}]},
        {"role":"tool","tool_call_id":"c","content":"r1"},
        {"role":"user","content":[{"type":"text","text":"t"},{"type":"image_url","image_url":{"url":"u"}}]}])"));
    EXPECT_EQ(out, expected);
    // Calls without text before them carry a null content.
    EXPECT_TRUE(velmora::BaseProvider::convertToOpenAIFormatWithSystem({message(
        MessageRole::assistant, {ToolCallContent{"c", "t", {}}})})[0]["content"]
                    .is_null());
    EXPECT_EQ(velmora::BaseProvider::convertToOpenAIFormatWithSystem({Message::text("x")}).size(),
              1u);
    EXPECT_THROW(velmora::BaseProvider::convertToOpenAIFormatWithSystem(
                     {message(MessageRole::assistant,
                              {TextContent{"x"}, velmora::ThinkingContent{"t", std::nullopt}})}),
                 velmora::UnsupportedOperationError);
}

TEST(MessageModelTest, TextJoinsNonEmptyTextPartsAndJsonWritesEveryKey) {
    const Message m =
        message(MessageRole::user, {TextContent{"a"}, TextContent{""}, TextContent{"b"}});
    EXPECT_EQ(m.text(), "a\nb");
    EXPECT_EQ(message(MessageRole::assistant, {ToolCallContent{}}).text(), std::nullopt);
    EXPECT_EQ(Message::text("hi").toJson(), Json({{"role", "user"},
                                                  {"content", {{{"type", "text"}, {"text", "hi"}}}},
                                                  {"system", nullptr},
                                                  {"providerOptions", nullptr}}));
    const ToolResultContent result{"c", "r", std::nullopt};
    EXPECT_TRUE(result.toJson()["isError"].is_null());
    const velmora::ThinkingContent thinking{"t", std::nullopt};
    EXPECT_TRUE(thinking.toJson()["reasoningType"].is_null());
    Message reordered =
        message(MessageRole::user, {TextContent{"b"}, TextContent{""}, TextContent{"a"}});
    EXPECT_NE(m, reordered);
    Message withOptions = m;
    withOptions.providerOptions = Json::object();
    EXPECT_NE(m, withOptions);
    EXPECT_EQ(velmora_testing::keysOf(velmora::ChatCompletionResponse{}.toJson()),
              (std::vector<std::string>{"id", "model", "messages", "usage", "thinking", "extra"}));
}

}  // namespace
