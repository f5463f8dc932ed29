#include <gtest/gtest.h>

#include "support/freed_memory_scribble.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/core/provider/providers/aliyun_provider.h"
#include "velmora/core/provider/providers/anthropic_provider.h"
#include "velmora/core/provider/providers/deepseek_provider.h"
#include "velmora/core/provider/providers/ombrix_provider.h"
#include "velmora/core/provider/providers/openai_provider.h"
#include "velmora/core/provider/providers/siliconflow_provider.h"
#include "velmora/core/provider/providers/volcengine_provider.h"
#include "velmora/support/provider_fixture.h"

namespace {

using devserver::LlmReply;
using testing_support::runTask;
using velmora::ChatCompletionResponse;
using velmora::ContentPart;
using velmora::Message;
using velmora::ProviderException;
using velmora::TextContent;
using velmora::ThinkingContent;
using velmora::ToolCallContent;
using velmora_testing::collect;
using velmora_testing::Json;
using velmora_testing::keysOf;

std::unique_ptr<velmora::OpenAICompatibleProvider> compatible(const QString& id) {
    if (id == "aliyun") return std::make_unique<velmora::AliyunProvider>();
    if (id == "deepseek") return std::make_unique<velmora::DeepSeekProvider>();
    if (id == "siliconflow") return std::make_unique<velmora::SiliconFlowProvider>();
    if (id == "volcengine") return std::make_unique<velmora::VolcEngineProvider>();
    return std::make_unique<velmora::OmbrixProvider>();
}

class WholeCompletionTest : public velmora_testing::ProviderTest {
protected:
    ChatCompletionResponse call(const QString& vendor, const QByteArray& reply,
                                Json options = Json::object()) {
        server->llm().script(prefix(vendor), LlmReply::body(200, reply));
        Json all = clientOptions(vendor, "");
        for (auto it = options.begin(); it != options.end(); ++it) all[it.key()] = it.value();
        return runTask(compatible(vendor)->chatCompletions({Message::text("hi")}, "m", all));
    }
};

const QByteArray kToolReply = R"({"id":"r1","model":"m1","choices":[{"message":{"content":"",
    "reasoning_content":"think","tool_calls":[
      {"id":"c1","type":"function","function":{"name":"grep","arguments":"{\"q\":1}"}},
      {"id":"c2","function":{"name":"glob","arguments":"not json"}},
      {"id":"c3","function":{"name":"read","arguments":{"path":"a"}}},
      {"id":"c4"}]}}],"usage":{"prompt_tokens":5,"completion_tokens":2,"total_tokens":7}})";

TEST_F(WholeCompletionTest, EachVendorReadsTextThinkingAndToolCallsByItsRules) {
    const QList<ContentPart> calls = {
        ToolCallContent{"c1", "grep", {{"q", 1}}},
        ToolCallContent{"c2", "glob", {{"raw", "not json"}}},
        ToolCallContent{"c3", "read", {{"path", "a"}}},
    };
    struct Row {
        QString vendor;
        QList<ContentPart> parts;
    } rows[] = {
        {"aliyun", calls},
        {"deepseek",
         QList<ContentPart>{ThinkingContent{"think", "reasoning_content"}, TextContent{""}} +
             calls},
        {"volcengine", QList<ContentPart>{TextContent{""}} + calls},
        {"siliconflow", QList<ContentPart>{TextContent{""}} + calls},
        {"ombrix", QList<ContentPart>{TextContent{""}} + calls},
    };
    for (const Row& row : rows) {
        testing_support::LogCapture log;
        const ChatCompletionResponse response = call(row.vendor, kToolReply);
        EXPECT_EQ(response.id, "r1");
        EXPECT_EQ(response.model, "m1");
        ASSERT_EQ(response.messages.size(), 1);
        EXPECT_EQ(response.messages[0].role, velmora::MessageRole::assistant);
        EXPECT_EQ(response.messages[0].content, row.parts) << row.vendor.toStdString();
        EXPECT_EQ(response.usage.totalTokens, 7);
        EXPECT_EQ(response.usage.promptCacheReadTokens, 0);
        EXPECT_TRUE(log.contains("Failed to parse tool arguments: "));
    }
}

TEST_F(WholeCompletionTest, MissingPartsGiveEmptyValuesOrTheInvalidResponseMessages) {
    const ChatCompletionResponse bare =
        call("volcengine", R"({"choices":[{"message":{"content":"ok"}}]})");
    EXPECT_EQ(bare.id, "");
    EXPECT_EQ(bare.usage, velmora::ChatCompletionUsage{});
    for (const QByteArray& reply : {QByteArray("{}"), QByteArray(R"({"choices":[]})")}) {
        try {
            call("deepseek", reply);
            ADD_FAILURE() << "no failure";
        } catch (const ProviderException& e) {
            EXPECT_EQ(e.message(), "Invalid response: missing choices");
        }
    }
    try {
        call("ombrix", R"({"choices":[{"text":"x"}]})");
        ADD_FAILURE() << "no failure";
    } catch (const ProviderException& e) {
        EXPECT_EQ(e.message(), "Invalid response: missing message");
    }
    EXPECT_THROW(call("ombrix", R"({"choices":"x"})"), framework::JsonTypeError);
    EXPECT_THROW(call("ombrix", R"({"choices":[{"message":{"tool_calls":[1]}}]})"),
                 framework::JsonTypeError);
}

TEST_F(WholeCompletionTest, WholeBodiesCopyPresentKeysInTheVendorsOrder) {
    const Json options = {{"response_format", {{"type", "json_object"}}},
                          {"tools", Json::array()},
                          {"temperature", nullptr},
                          {"max_tokens", 9},
                          {"top_p", 0.5},
                          {"enable_thinking", false},
                          {"thinking", {{"type", "disabled"}}},
                          {"variants", Json::object()},
                          {"tool_choice", "auto"}};
    const QByteArray ok = R"({"choices":[{"message":{"content":"ok"}}]})";
    const struct {
        QString vendor;
        std::vector<std::string> keys;
    } rows[] = {
        {"aliyun",
         {"model", "messages", "stream", "max_tokens", "temperature", "top_p", "tools",
          "response_format", "enable_thinking"}},
        {"deepseek",
         {"model", "messages", "stream", "max_tokens", "temperature", "tools", "response_format",
          "thinking"}},
        {"siliconflow",
         {"model", "messages", "stream", "max_tokens", "temperature", "tools", "response_format",
          "enable_thinking"}},
        {"volcengine",
         {"model", "messages", "stream", "max_tokens", "temperature", "tools", "response_format"}},
        {"ombrix",
         {"model", "messages", "stream", "chat_template_kwargs", "max_tokens", "temperature",
          "tools", "response_format"}},
    };
    for (const auto& row : rows) {
        call(row.vendor, ok, options);
        const Json body = server->llm().requests().last().body();
        EXPECT_EQ(keysOf(body), row.keys) << row.vendor.toStdString();
        EXPECT_EQ(body["stream"], false);
        EXPECT_TRUE(body["temperature"].is_null());
    }
}

TEST_F(WholeCompletionTest, FailedWholeCallsMapStatusAndBody) {
    const auto reply = [](int status, const QByteArray& body) {
        return LlmReply::body(status, body);
    };
    const struct {
        QString vendor;
        LlmReply reply;
        QString message;
    } rows[] = {
        {"siliconflow", reply(400, R"({"error":{"message":"bad input"}})"),
         "SiliconFlow API error: bad input"},
        {"volcengine", reply(400, R"({"error":{}})"), "VolcEngine API error: Unknown error"},
        {"deepseek", reply(401, "{}"), "Invalid API Key for DeepSeek"},
        {"ombrix", reply(429, "{}"), "Rate limit exceeded for OMBRIX"},
        {"aliyun", reply(400, R"({"code":"InvalidParameter","message":"bad"})"),
         "Aliyun Bailian API error (400): [InvalidParameter] bad"},
        {"aliyun", reply(400, R"({"detail":"too long"})"),
         "Aliyun Bailian API error (400): too long"},
        {"aliyun", reply(400, "{}"), "Aliyun Bailian API error (400): {}"},
        {"aliyun", reply(400, R"({"output":{"error":"e"}})"), "Aliyun Bailian API error (400): e"},
        {"aliyun", reply(400, R"({"error":{"type":"quota"}})"),
         "Aliyun Bailian API error (400): quota"},
        {"aliyun", reply(400, ""), "Aliyun Bailian API error (400): Unknown 400 error"},
        {"aliyun", LlmReply::body(400, "plain words", "text/plain"),
         "Aliyun Bailian API error (400): plain words"},
        {"aliyun", reply(503, R"({"a":[1,null]})"),
         "Aliyun Bailian service error (503). Please try again later.\nResponse: {a: [1, null]}"},
        {"aliyun", reply(401, "{}"), "Invalid API Key for Aliyun Bailian (DashScope)"},
        {"aliyun", reply(429, "{}"), "Rate limit exceeded for Aliyun Bailian"},
        {"siliconflow", reply(404, R"({"m":1})"),
         "SiliconFlow endpoint not found (404). Please check:\n1. The model name is correct "
         "(e.g., Qwen/Qwen3-32B)\n2. The API endpoint is accessible\n3. The API Key has access "
         "to this model\nResponse: {m: 1}"},
    };
    for (const auto& row : rows) {
        server->llm().script(prefix(row.vendor), row.reply);
        try {
            runTask(
                compatible(row.vendor)
                    ->chatCompletions({Message::text("hi")}, "m", clientOptions(row.vendor, "")));
            ADD_FAILURE() << "no failure";
        } catch (const ProviderException& e) {
            EXPECT_EQ(e.message(), row.message) << row.vendor.toStdString();
        }
    }
    server->llm().script(prefix("siliconflow"), reply(400, R"({"detail":"x"})"));
    try {
        runTask(
            compatible("siliconflow")
                ->chatCompletions({Message::text("hi")}, "m", clientOptions("siliconflow", "")));
        ADD_FAILURE() << "no failure";
    } catch (const ProviderException& e) {
        EXPECT_TRUE(e.message().startsWith("SiliconFlow API request failed: "))
            << e.message().toStdString();
    }
}

TEST_F(WholeCompletionTest, ATimeoutBeforeTheHeadersIsARequestFailureForEveryClient) {
    // Each client is dropped as its call fails; had that happened inside the time-out's abort,
    // Qt would read the deleted reply, which the scribble turns into a crash.
    const testing_support::FreedMemoryScribble scribble;
    for (const QString vendor : {"aliyun", "deepseek", "siliconflow", "volcengine", "ombrix"}) {
        LlmReply late = LlmReply::body(200, "{}");
        late.headersDelayMs = 800;
        server->llm().script(prefix(vendor), late);
        try {
            runTask(compatible(vendor)->chatCompletions({Message::text("hi")}, "m",
                                                        clientOptions(vendor, "", 200)));
            ADD_FAILURE() << "no failure";
        } catch (const ProviderException& e) {
            EXPECT_TRUE(e.message().contains(" API request failed: ")) << e.message().toStdString();
        }
    }
}

// Error details name sizes and counts, never the conversation or the key.
TEST_F(WholeCompletionTest, ErrorDetailsKeepTheConversationAndKeyOutOfTheLog) {
    server->llm().script(prefix("volcengine"),
                         LlmReply::body(500, QByteArray(2000, 'x'), "text/plain"));
    testing_support::LogCapture log;
    EXPECT_THROW(runTask(compatible("volcengine")
                             ->chatCompletions({Message::text("my secret symptom")}, "m",
                                               clientOptions("volcengine", ""))),
                 ProviderException);
    const QString all = log.lines().join('\n');
    EXPECT_FALSE(all.contains("my secret symptom"));
    EXPECT_FALSE(all.contains(server->llm().apiKey()));
    EXPECT_TRUE(log.contains("  - Request Data: model m, 1 messages, 0 tools, "));
    EXPECT_FALSE(all.contains(QString(501, 'x'))) << "error bodies are cut to 500 characters";
}

TEST_F(WholeCompletionTest, OpenAISendsItsOwnBodyAndParsesContentLists) {
    server->llm().script(prefix("openai"),
                         LlmReply::body(200, R"({"id":"o","choices":[{"message":{"content":[
                           "plain",{"type":"text","text":"t"},{"type":"text"},
                           {"type":"function_call","id":"f","function":{"name":"n","arguments":{"a":1}}},
                           {"type":"other","x":1}],
                           "tool_calls":[{"id":"c","function":{"name":"g","arguments":"bad"}}]}}]})"));
    velmora::OpenAIProvider client;
    Json options = clientOptions("openai", "/v1");
    options["tools"] = Json::array({Json::object()});
    options["tool_choice"] = "auto";
    options["top_p"] = nullptr;
    const Message withCall{velmora::MessageRole::assistant,
                           {TextContent{"a"}, ToolCallContent{"c", "n", {{"x", 1}}},
                            velmora::ThinkingContent{"hidden", std::nullopt}},
                           std::nullopt,
                           std::nullopt};
    const ChatCompletionResponse response =
        runTask(client.chatCompletions({Message::system("s"), withCall}, "gpt-4o", options));
    const QList<ContentPart> expected = {TextContent{"plain"},
                                         TextContent{"t"},
                                         TextContent{""},
                                         ToolCallContent{"f", "n", {{"a", 1}}},
                                         TextContent{"{type: other, x: 1}"},
                                         ToolCallContent{"c", "g", {{"raw", "bad"}}}};
    EXPECT_EQ(response.messages.first().content, expected);
    const Json body = server->llm().requests().last().body();
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"model", "messages", "max_tokens", "top_p"}));
    EXPECT_EQ(body["max_tokens"], 24576);
    EXPECT_EQ(body["messages"][0],
              Json({{"role", "system"}, {"content", {{{"type", "text"}, {"text", "s"}}}}}));
    EXPECT_EQ(body["messages"][1]["content"].size(), 2u) << "thinking is left out";
    EXPECT_EQ(body["messages"][1]["content"][1]["function"]["arguments"], Json({{"x", 1}}));

    for (const auto& [status, message] : {std::pair{401, "Invalid API Key for OpenAI"},
                                          std::pair{429, "Rate limit exceeded for OpenAI"}}) {
        server->llm().script(prefix("openai"), LlmReply::body(status, "{}"));
        try {
            runTask(client.chatCompletions({Message::text("hi")}, "gpt-4o",
                                           clientOptions("openai", "/v1")));
            ADD_FAILURE() << "no failure";
        } catch (const ProviderException& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
    try {
        collect(client.streamChatCompletions({Message::text("hi")}, "gpt-4o", {}, {}));
        FAIL() << "no failure";
    } catch (const velmora::UnimplementedError& e) {
        EXPECT_STREQ(e.what(), "Streaming not implemented for OpenAI");
    }
}

// A reply's text that begins with U+FEFF keeps it, whether the content is one text or a list.
TEST_F(WholeCompletionTest, ReplyTextsKeepALeadingByteOrderMark) {
    const QString bom(QChar(0xFEFF));
    const struct {
        const char* vendor;
        const char* path;
        QByteArray reply;
    } cases[] = {
        {"openai", "/v1", R"({"id":"o","choices":[{"message":{"content":"\ufeff答"}}]})"},
        {"openai", "/v1", R"({"id":"o","choices":[{"message":{"content":["\ufeff答"]}}]})"},
        {"anthropic", "", R"({"id":"a","content":"\ufeff答"})"},
        {"anthropic", "", R"({"id":"a","content":["\ufeff答"]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        server->llm().script(prefix(c.vendor), LlmReply::body(200, c.reply));
        std::unique_ptr<velmora::BaseProvider> client;
        if (QLatin1String(c.vendor) == "openai") {
            client = std::make_unique<velmora::OpenAIProvider>();
        } else {
            client = std::make_unique<velmora::AnthropicProvider>();
        }
        const ChatCompletionResponse response = runTask(
            client->chatCompletions({Message::text("hi")}, "m", clientOptions(c.vendor, c.path)));
        ASSERT_EQ(response.messages.size(), 1);
        EXPECT_EQ(response.messages.first().content,
                  QList<ContentPart>{TextContent{bom + QStringLiteral("答")}});
    }
}

TEST_F(WholeCompletionTest, AnthropicSendsMessagesAndParsesBlocks) {
    server->llm().script(prefix("anthropic"),
                         LlmReply::body(200, R"({"id":"a","model":"c","content":[
                           {"type":"thinking","thinking":"t"},{"type":"text","text":"x"},
                           {"type":"tool_use","id":"u","name":"grep","input":{"q":1}},
                           {"type":"redacted_thinking","data":"z"}],
                           "usage":{"input_tokens":10,"output_tokens":5,"cache_read_input_tokens":3,
                                    "cache_creation_input_tokens":2}})"));
    velmora::AnthropicProvider client;
    Json options = clientOptions("anthropic", "");
    options["headers"] = {{"X-Trace-Id", "tr"}};
    options["thinking"] = nullptr;
    options["temperature"] = nullptr;  // absent options are left out, never sent as null
    options["top_p"] = nullptr;
    options["tools"] = {{{"type", "function"}, {"function", {{"name", "grep"}}}},
                        {{"name", "glob"}, {"input_schema", {{"type", "object"}}}}};
    options["tool_choice"] = {{"type", "tool"}, {"name", "submit_envelope"}};
    Message image = Message::text("look");
    image.content.append(velmora::ImageContent{"data:image/png;base64,QUJD", "image/png"});
    const Message tool{velmora::MessageRole::tool,
                       {velmora::ToolResultContent{"u", "done", std::nullopt}},
                       std::nullopt,
                       std::nullopt};
    const ChatCompletionResponse response = runTask(client.chatCompletions(
        {Message::system("one"), Message::system("two"), image, tool}, "claude", options));
    const QList<ContentPart> expected = {ThinkingContent{"t", std::nullopt}, TextContent{"x"},
                                         ToolCallContent{"u", "grep", {{"q", 1}}},
                                         TextContent{"{type: redacted_thinking, data: z}"}};
    EXPECT_EQ(response.messages.first().content, expected);
    EXPECT_EQ(response.usage.totalTokens, 15);
    EXPECT_EQ(response.usage.promptCacheReadTokens, 3);
    EXPECT_EQ(response.usage.promptCacheWriteTokens, 2);
    const devserver::LlmRequest sent = server->llm().requests().last();
    EXPECT_EQ(sent.path, prefix("anthropic") + "/v1/messages");
    EXPECT_EQ(sent.header("x-api-key"), server->llm().apiKey().toUtf8());
    EXPECT_EQ(sent.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(sent.header("X-Trace-Id"), "tr");
    const Json body = sent.body();
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"model", "system", "messages", "max_tokens",
                                                      "tools", "tool_choice"}));
    EXPECT_EQ(body["system"], "one\n\ntwo");
    EXPECT_EQ(body["max_tokens"], 24576);
    EXPECT_EQ(
        body["messages"][0]["content"][1],
        Json({{"type", "image"},
              {"source", {{"type", "base64"}, {"media_type", "image/png"}, {"data", "QUJD"}}}}));
    EXPECT_EQ(body["messages"][1]["role"], "user");
    EXPECT_EQ(body["messages"][1]["content"][0]["type"], "tool_result");
    EXPECT_EQ(body["tools"][0], Json({{"name", "grep"}, {"input_schema", {{"type", "object"}}}}));

    EXPECT_THROW(
        runTask(client.chatCompletions({Message::text("x")}, "c", {{"tools", Json::array({1})}})),
        velmora::InvalidArgumentError);
}

TEST_F(WholeCompletionTest, AnthropicErrorsAndItsOneChunkStream) {
    const struct {
        int status;
        QByteArray body;
        QString prefix;
    } rows[] = {{401, "{}", "Invalid API Key for Anthropic"},
                {429, "{}", "Rate limit exceeded for Anthropic"},
                {400, R"({"error":{"message":"too long"}})", "Anthropic API error: too long"},
                {400, R"({"error":{}})", "Anthropic API error: Unknown error"},
                {400, R"({"detail":"x"})", "Anthropic API request failed: "},
                {500, "{}", "Anthropic API request failed: "},
                // The status, not the HTTP client's text with the host in it.
                {529, R"({"type":"error","error":{"type":"overloaded_error"}})",
                 "Anthropic API request failed: HTTP 529"}};
    velmora::AnthropicProvider client;
    for (const auto& row : rows) {
        server->llm().script(prefix("anthropic"), LlmReply::body(row.status, row.body));
        try {
            runTask(
                client.chatCompletions({Message::text("hi")}, "c", clientOptions("anthropic", "")));
            ADD_FAILURE() << "no failure";
        } catch (const ProviderException& e) {
            EXPECT_TRUE(e.message().startsWith(row.prefix)) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains("127.0.0.1")) << e.message().toStdString();
            EXPECT_EQ(e.status(), row.status);
        }
    }
    server->llm().script(prefix("anthropic"),
                         LlmReply::body(200, R"({"content":[{"type":"text","text":"a"},
                           {"type":"tool_use","id":"1","name":"x","input":{}},
                           {"type":"tool_use","id":"2","name":"y","input":{"k":2}}]})"));
    const QList<Json> chunks = velmora_testing::collect(client.streamChatCompletions(
        {Message::text("hi")}, "c", clientOptions("anthropic", ""), {}));
    ASSERT_EQ(chunks.size(), 1);
    const Json expected = framework::json::parse(QByteArray(
        R"({"choices":[{"delta":{"content":"a","tool_calls":[
             {"index":0,"id":"1","function":{"name":"x","arguments":"{}"}},
             {"index":1,"id":"2","function":{"name":"y","arguments":"{\"k\":2}"}}]},
           "finish_reason":"tool_calls"}]})"));
    EXPECT_EQ(chunks[0], expected);
    EXPECT_EQ(server->llm().requests().last().body()["stream"], false);
}

}  // namespace
