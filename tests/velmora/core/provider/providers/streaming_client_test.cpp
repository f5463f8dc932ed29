#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QTimer>
#include <functional>

#include "framework/data/network/drisk_dio_exception.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/core/provider/providers/aliyun_provider.h"
#include "velmora/core/provider/providers/deepseek_provider.h"
#include "velmora/core/provider/providers/ombrix_provider.h"
#include "velmora/core/provider/providers/siliconflow_provider.h"
#include "velmora/core/provider/providers/volcengine_provider.h"
#include "velmora/support/provider_fixture.h"

namespace {

using devserver::BodyEnd;
using devserver::LlmReply;
using framework::DioExceptionType;
using framework::DriskDioException;
using velmora::Message;
using velmora::ProviderException;
using velmora_testing::collect;
using velmora_testing::Json;
using velmora_testing::keysOf;

const QByteArray kDelta1 = R"({"choices":[{"index":0,"delta":{"content":"你好"}}]})";
const QByteArray kDelta2 = R"({"choices":[{"index":0,"delta":{"reasoning_content":"想"}}]})";

QList<Json> parsed(std::initializer_list<QByteArray> payloads) {
    QList<Json> out;
    for (const QByteArray& p : payloads) out.append(framework::json::parse(p));
    return out;
}

class StreamingClientTest : public velmora_testing::ProviderTest {
protected:
    QList<Message> conversation() const {
        return {Message::system("be brief"), Message::text("hi")};
    }
};

TEST_F(StreamingClientTest, DeepSeekSendsItsBodyInOrderAndPassesChunksOnWithItsFinishChunk) {
    server->llm().script(prefix("deepseek"), LlmReply::events({kDelta1, kDelta2}));
    velmora::DeepSeekProvider client;
    Json options = clientOptions("deepseek", "/v1");
    options["max_tokens"] = 100;
    options["temperature"] = nullptr;
    options["tools"] = Json::array();
    options["thinking"] = {{"type", "disabled"}};
    options["variants"] = Json::object();
    options["headers"] = {{"X-Trace-Id", "trace-1"}};

    const QList<Json> chunks = collect(client.streamChatCompletions(
        conversation(), "deepseek-chat", options, framework::CancelToken()));

    QList<Json> expected = parsed({kDelta1, kDelta2});
    expected.append(framework::json::parse(
        QByteArray(R"({"choices":[{"index":0,"delta":{},"finish_reason":"stop"}]})")));
    EXPECT_EQ(chunks, expected);
    ASSERT_EQ(server->llm().requests().size(), 1);
    const devserver::LlmRequest sent = server->llm().requests().first();
    EXPECT_EQ(sent.path, prefix("deepseek") + "/v1/chat/completions");
    EXPECT_EQ(sent.header("Authorization"), "Bearer " + server->llm().apiKey().toUtf8());
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.header("accept"), "text/event-stream");
    EXPECT_EQ(sent.header("X-Trace-Id"), "trace-1");
    const Json body = sent.body();
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"model", "messages", "stream", "max_tokens",
                                                      "temperature", "tools", "thinking"}));
    EXPECT_TRUE(body["temperature"].is_null());
    EXPECT_EQ(body["messages"][0], Json({{"role", "system"}, {"content", "be brief"}}));
    EXPECT_EQ(body["messages"][1], Json({{"role", "user"}, {"content", "hi"}}));
}

// Every client takes "data:" with or without a blank; the stop-marker clients take an object
// wrapped in a string and end with their marker; the finish-chunk clients take only objects.
TEST_F(StreamingClientTest, DialectsDifferInPrefixWrappedObjectsAndEndMarker) {
    const QByteArray body =
        "data: " + kDelta1 + "\n\ndata:" + kDelta2 + "\n\n" + R"(data: "{\"x\":1}")" +
        "\n\n: comment\nevent: e\nid: 1\ndata: [1,2]\n\ndata: null\n\ndata: [DONE]\n\n";
    struct Row {
        std::unique_ptr<velmora::OpenAICompatibleProvider> client;
        QString path;
        QList<Json> expected;
    };
    std::vector<Row> rows;
    const Json stop = {{"type", "message_stop"}};
    const Json finish = framework::json::parse(
        QByteArray(R"({"choices":[{"index":0,"delta":{},"finish_reason":"stop"}]})"));
    rows.push_back({std::make_unique<velmora::SiliconFlowProvider>(), "/v1",
                    parsed({kDelta1, kDelta2, R"({"x":1})"})});
    rows.back().expected.append(stop);
    rows.push_back({std::make_unique<velmora::AliyunProvider>(), "/compatible-mode/v1",
                    parsed({kDelta1, kDelta2, R"({"x":1})"})});
    rows.back().expected.append(stop);
    rows.push_back(
        {std::make_unique<velmora::OmbrixProvider>(), "/v1", parsed({kDelta1, kDelta2})});
    rows.back().expected.append(finish);
    for (Row& row : rows) {
        server->llm().script(prefix(row.client->id()),
                             LlmReply::raw({body.left(7), body.mid(7, 40), body.mid(47)}, 5));
        testing_support::LogCapture log;
        const QList<Json> chunks = collect(row.client->streamChatCompletions(
            conversation(), "qwen-plus", clientOptions(row.client->id(), row.path),
            framework::CancelToken()));
        EXPECT_EQ(chunks, row.expected) << row.client->id().toStdString();
        const bool stopMarker = row.client->id() != "ombrix";
        EXPECT_EQ(log.contains("Unexpected SSE JSON type: array"), stopMarker);
    }
}

TEST_F(StreamingClientTest, ToolCallFragmentsAndUsageArriveRawAndABodyWithoutDoneHasNoMarker) {
    const QList<QByteArray> events = {
        R"({"choices":[{"delta":{"tool_calls":[{"index":1,"id":"b","function":{"name":"glob","arguments":""}}]}}]})",
        R"({"choices":[{"delta":{"tool_calls":[{"index":0,"id":"a","function":{"name":"grep","arguments":"{\"q\""}}]}}]})",
        R"({"choices":[{"delta":{"tool_calls":[{"index":1,"function":{"arguments":"{}"}}]}}]})",
        R"({"choices":[{"delta":{"tool_calls":[{"index":0,"function":{"arguments":":1}"}}]},"finish_reason":"tool_calls"}]})",
        R"({"choices":[],"usage":{"prompt_tokens":3,"completion_tokens":4}})",
    };
    server->llm().script(prefix("volcengine"), LlmReply::events(events, false));
    velmora::VolcEngineProvider client;
    const QList<Json> chunks = collect(client.streamChatCompletions(
        conversation(), "doubao", clientOptions("volcengine", "/v3"), framework::CancelToken()));
    QList<Json> expected;
    for (const QByteArray& e : events) expected.append(framework::json::parse(e));
    EXPECT_EQ(chunks, expected);
}

// A server that puts no blank line between its events still gives each data line's chunk.
TEST_F(StreamingClientTest, DataLinesWithoutBlankLinesBetweenThemEachGiveTheirChunk) {
    const QByteArray body = "data: " + kDelta1 + "\ndata: " + kDelta2 + "\ndata: [DONE]\n";
    velmora::DeepSeekProvider deepseek;
    velmora::SiliconFlowProvider siliconflow;
    const Json finish = framework::json::parse(
        QByteArray(R"({"choices":[{"index":0,"delta":{},"finish_reason":"stop"}]})"));
    const struct {
        velmora::OpenAICompatibleProvider* client;
        Json marker;
    } rows[] = {{&deepseek, finish}, {&siliconflow, Json{{"type", "message_stop"}}}};
    for (const auto& row : rows) {
        server->llm().script(prefix(row.client->id()),
                             LlmReply::raw({body.left(30), body.mid(30)}));
        const QList<Json> chunks = collect(row.client->streamChatCompletions(
            conversation(), "m", clientOptions(row.client->id(), "/v1"), framework::CancelToken()));
        QList<Json> expected = parsed({kDelta1, kDelta2});
        expected.append(row.marker);
        EXPECT_EQ(chunks, expected) << row.client->id().toStdString();
    }
}

// A proxy's page answered with 200 yields nothing; the log says what came, by size and type only.
TEST_F(StreamingClientTest, ABodyWithoutEventsIsLoggedBySizeAndContentTypeOnly) {
    const QByteArray page = "<html><body>登录门户 patient 王五</body></html>";
    server->llm().script(prefix("deepseek"), LlmReply::body(200, page, "text/html"));
    velmora::DeepSeekProvider client;
    testing_support::LogCapture log;
    const QList<Json> chunks = collect(client.streamChatCompletions(
        conversation(), "m", clientOptions("deepseek", "/v1"), framework::CancelToken()));
    EXPECT_TRUE(chunks.isEmpty());
    const QString all = log.lines().join(u'\n');
    EXPECT_TRUE(all.contains(
        QStringLiteral("stream ended without [DONE]: %1 bytes, 0 data events").arg(page.size())))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("text/html"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("王五"))) << all.toStdString();
}

TEST_F(StreamingClientTest, ASilenceLongerThanTheTimeoutEndsTheStreamAfterTheDeliveredChunks) {
    LlmReply reply = LlmReply::events({kDelta1, kDelta2});
    reply.segments[1].delayMs = 1500;
    server->llm().script(prefix("deepseek"), reply);
    velmora::DeepSeekProvider client;
    QList<Json> chunks;
    auto run = [&]() -> QCoro::Task<> {
        auto stream = client.streamChatCompletions(
            conversation(), "m", clientOptions("deepseek", "/v1", 400), framework::CancelToken());
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            chunks.append(*it);
            co_await ++it;
        }
    };
    try {
        testing_support::runTask(run());
        FAIL() << "the stream ended without failure";
    } catch (const DriskDioException& e) {
        EXPECT_EQ(e.type(), DioExceptionType::receiveTimeout);
    }
    EXPECT_EQ(chunks, parsed({kDelta1}));
}

// The receive limit bounds each silence, not the whole answer.
TEST_F(StreamingClientTest, AnAnswerLongerThanTheTimeoutStreamsWhileEachPauseIsShorter) {
    server->llm().script(prefix("deepseek"),
                         LlmReply::events({kDelta1, kDelta2, kDelta1}, true, 250));
    velmora::DeepSeekProvider client;
    const QList<Json> chunks = collect(client.streamChatCompletions(
        conversation(), "m", clientOptions("deepseek", "/v1", 600), framework::CancelToken()));
    EXPECT_EQ(chunks.size(), 4);
}

TEST_F(StreamingClientTest, AConnectionClosedMidBodyFailsTheStreamAfterItsChunks) {
    LlmReply reply = LlmReply::events({kDelta1, kDelta2}, false, 5);
    reply.segments.append({5, "data: {\"cut"});
    reply.end = BodyEnd::drop;
    server->llm().script(prefix("ombrix"), reply);
    velmora::OmbrixProvider client;
    QList<Json> chunks;
    auto run = [&]() -> QCoro::Task<> {
        auto stream = client.streamChatCompletions(
            conversation(), "m", clientOptions("ombrix", "/v1"), framework::CancelToken());
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            chunks.append(*it);
            co_await ++it;
        }
    };
    EXPECT_THROW(testing_support::runTask(run()), DriskDioException);
    EXPECT_EQ(chunks, parsed({kDelta1, kDelta2}));
}

TEST_F(StreamingClientTest, MalformedUtf8FailsTheStream) {
    server->llm().script(prefix("deepseek"),
                         LlmReply::raw({"data: " + kDelta1 + "\n", "data: \xff\n"}, 5));
    velmora::DeepSeekProvider client;
    EXPECT_THROW(
        collect(client.streamChatCompletions(conversation(), "m", clientOptions("deepseek", "/v1"),
                                             framework::CancelToken())),
        velmora::SseFormatError);
}

// A cancelled token aborts the request while a step waits: the stand-in sees the connection
// closed and nothing more is delivered.
TEST_F(StreamingClientTest, CancellingAbortsTheRequestAndEndsTheWaitingStep) {
    LlmReply reply = LlmReply::events({kDelta1});
    reply.end = BodyEnd::hang;
    reply.segments.removeLast();  // no "[DONE]": the body stays open
    server->llm().script(prefix("siliconflow"), reply);
    velmora::SiliconFlowProvider client;
    framework::CancelToken cancel;
    QList<Json> chunks;
    auto run = [&]() -> QCoro::Task<> {
        auto stream = client.streamChatCompletions(conversation(), "m",
                                                   clientOptions("siliconflow", "/v1"), cancel);
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            chunks.append(*it);
            QTimer::singleShot(50, [cancel] { cancel.cancel(); });
            co_await ++it;
        }
    };
    try {
        testing_support::runTask(run());
        FAIL() << "the stream ended without failure";
    } catch (const DriskDioException& e) {
        EXPECT_EQ(e.type(), DioExceptionType::cancel);
    }
    EXPECT_EQ(chunks, parsed({kDelta1}));
    EXPECT_TRUE(testing_support::waitUntil([&] { return server->llm().openConnections() == 0; }));
}

TEST_F(StreamingClientTest, DestroyingTheStreamAbortsItsRequest) {
    LlmReply reply = LlmReply::events({kDelta1}, false);
    reply.end = BodyEnd::hang;
    server->llm().script(prefix("deepseek"), reply);
    velmora::DeepSeekProvider client;
    auto firstOnly = [&]() -> QCoro::Task<Json> {
        auto stream = client.streamChatCompletions(
            conversation(), "m", clientOptions("deepseek", "/v1"), framework::CancelToken());
        auto it = co_await stream.begin();
        co_return *it;
    };
    EXPECT_EQ(testing_support::runTask(firstOnly()), framework::json::parse(kDelta1));
    EXPECT_TRUE(testing_support::waitUntil([&] { return server->llm().openConnections() == 0; }));
}

TEST_F(StreamingClientTest, NothingIsSentBeforeTheStreamIsListenedTo) {
    velmora::DeepSeekProvider client;
    {
        auto stream = client.streamChatCompletions(
            conversation(), "m", clientOptions("deepseek", "/v1"), framework::CancelToken());
    }
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(server->llm().requests().isEmpty());
}

struct StreamErrorCase {
    QString vendor;
    QString path;
    LlmReply reply;
    QString message;  // empty: only the prefix below is checked
    QString startsWith;
};

TEST_F(StreamingClientTest, FailedRequestsEndWithTheVendorsMessage) {
    const auto status = [](int code, const QByteArray& body = {}) {
        return LlmReply::body(code, body, "application/json");
    };
    LlmReply silent = LlmReply::raw({}, 0);
    silent.status = 500;
    silent.end = BodyEnd::hang;
    const std::vector<StreamErrorCase> cases = {
        {"deepseek", "/v1", status(401), "Invalid API Key for DeepSeek", {}},
        {"ombrix", "/v1", status(429), "Rate limit exceeded for OMBRIX", {}},
        {"siliconflow",
         "/v1",
         status(400, R"({"error":{"message":"bad"}})"),
         {},
         "SiliconFlow API request failed: "},
        {"siliconflow",
         "/v1",
         status(404, "nope"),
         "SiliconFlow endpoint not found (404). Please check:\n"
         "1. The model name is correct (e.g., Qwen/Qwen3-32B)\n"
         "2. The API endpoint is accessible\n3. The API Key has access to this model\n"
         "Response: <unread stream>",
         {}},
        {"volcengine",
         "/v3",
         status(404),
         {},
         "VolcEngine endpoint not found (404). Please check:\n1. The endpoint ID \""},
        {"deepseek", "/v1", status(503), {}, "DeepSeek API request failed: "},
        {"aliyun",
         "/compatible-mode/v1",
         status(401, R"(data: {"error":{"message":"Invalid key","type":"auth"}})"
                     "\n\n"),
         "Aliyun Bailian API error (401): Invalid key",
         {}},
        {"aliyun",
         "/compatible-mode/v1",
         status(400, "data: [DONE]\n\n"),
         "Aliyun Bailian API error (400): Unknown error (empty response)",
         {}},
        {"aliyun",
         "/compatible-mode/v1",
         status(429, R"({"code":"Throttling","message":"slow down"})"),
         "Aliyun Bailian API error (429): slow down",
         {}},
        {"aliyun",
         "/compatible-mode/v1",
         status(400, R"(data: {"code":"InvalidParameter","message":"bad model"})"),
         "Aliyun Bailian API error (400): InvalidParameter: bad model",
         {}},
        {"aliyun",
         "/compatible-mode/v1",
         status(502, "upstream down"),
         "Aliyun Bailian API error (502): upstream down",
         {}},
        {"aliyun",
         "/compatible-mode/v1",
         silent,
         "Aliyun Bailian API error (500): Timeout reading error stream",
         {}},
    };
    for (const StreamErrorCase& c : cases) {
        server->llm().script(prefix(c.vendor), c.reply);
        std::unique_ptr<velmora::OpenAICompatibleProvider> client;
        if (c.vendor == "deepseek") client = std::make_unique<velmora::DeepSeekProvider>();
        if (c.vendor == "ombrix") client = std::make_unique<velmora::OmbrixProvider>();
        if (c.vendor == "siliconflow") client = std::make_unique<velmora::SiliconFlowProvider>();
        if (c.vendor == "volcengine") client = std::make_unique<velmora::VolcEngineProvider>();
        if (c.vendor == "aliyun") client = std::make_unique<velmora::AliyunProvider>();
        try {
            collect(client->streamChatCompletions(conversation(), "qwen-plus",
                                                  clientOptions(c.vendor, c.path, 8000),
                                                  framework::CancelToken()));
            ADD_FAILURE() << c.vendor.toStdString() << ": no failure";
        } catch (const ProviderException& e) {
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.message(), c.message);
            }
            if (!c.startsWith.isEmpty()) {
                EXPECT_TRUE(e.message().startsWith(c.startsWith)) << e.message().toStdString();
            }
            EXPECT_EQ(e.textForm(), "Exception: " + e.message());
            EXPECT_EQ(e.status(), c.reply.status) << c.vendor.toStdString();
            EXPECT_EQ(e.kind(), velmora::ProviderFailureKind::response);
        }
    }
}

// A server reports a failure inside a 200 stream as an error event: the stream ends with it
// after the chunks before it, whatever the dialect, and carries the status it names.
TEST_F(StreamingClientTest, AnErrorEventInsideTheStreamFailsItAfterTheChunksBeforeIt) {
    const struct {
        std::function<std::unique_ptr<velmora::OpenAICompatibleProvider>()> make;
        QString path;
        QByteArray error;
        QString message;
        std::optional<int> status;
    } rows[] = {
        {[] { return std::make_unique<velmora::DeepSeekProvider>(); }, "/v1",
         R"({"error":{"message":"overloaded","type":"server_error","code":"529"}})",
         "DeepSeek stream error: overloaded", 529},
        {[] { return std::make_unique<velmora::SiliconFlowProvider>(); }, "/v1",
         R"({"error":{"type":"rate_limit","status":429}})", "SiliconFlow stream error: rate_limit",
         429},
        {[] { return std::make_unique<velmora::AliyunProvider>(); }, "/compatible-mode/v1",
         R"({"error":"quota exhausted"})", "Aliyun Bailian stream error: quota exhausted",
         std::nullopt},
        // Without a number, the error's type or code names the status.
        {[] { return std::make_unique<velmora::DeepSeekProvider>(); }, "/v1",
         R"({"type":"error","error":{"type":"rate_limit_error","message":"slow down"}})",
         "DeepSeek stream error: slow down", 429},
        {[] { return std::make_unique<velmora::OmbrixProvider>(); }, "/v1",
         R"({"error":{"message":"over quota","type":"requests","code":"rate_limit_exceeded"}})",
         "OMBRIX stream error: over quota", 429},
        {[] { return std::make_unique<velmora::VolcEngineProvider>(); }, "/v3",
         R"({"error":{"type":"overloaded_error","message":"Overloaded"}})",
         "VolcEngine stream error: Overloaded", 529},
        {[] { return std::make_unique<velmora::SiliconFlowProvider>(); }, "/v1",
         R"({"error":{"type":"authentication_error","message":"bad key"}})",
         "SiliconFlow stream error: bad key", 401},
    };
    for (const auto& row : rows) {
        const std::unique_ptr<velmora::OpenAICompatibleProvider> client = row.make();
        server->llm().script(prefix(client->id()), LlmReply::events({kDelta1, row.error, kDelta2}));
        QList<Json> chunks;
        auto run = [&]() -> QCoro::Task<> {
            auto stream = client->streamChatCompletions(conversation(), "qwen-plus",
                                                        clientOptions(client->id(), row.path),
                                                        framework::CancelToken());
            auto it = co_await stream.begin();
            while (it != stream.end()) {
                chunks.append(*it);
                co_await ++it;
            }
        };
        try {
            testing_support::runTask(run());
            ADD_FAILURE() << client->id().toStdString() << ": the stream ended without failure";
        } catch (const ProviderException& e) {
            EXPECT_EQ(e.message(), row.message);
            EXPECT_EQ(e.status(), row.status) << client->id().toStdString();
        }
        EXPECT_EQ(chunks, parsed({kDelta1})) << client->id().toStdString();
    }
}

// Keep-alive comments restart the idle limit, never the total one.
TEST_F(StreamingClientTest, CommentsNeverKeepAStreamPastItsTotalLimit) {
    QList<QByteArray> pieces = {"data: " + kDelta1 + "\n\n"};
    for (int i = 0; i < 200; ++i) pieces.append(": ping\n\n");
    LlmReply reply = LlmReply::raw(pieces, 20);
    reply.end = BodyEnd::hang;
    server->llm().script(prefix("deepseek"), reply);
    velmora::DeepSeekProvider client;
    client.setStreamTotalLimit(std::chrono::milliseconds(300));
    try {
        collect(client.streamChatCompletions(
            conversation(), "m", clientOptions("deepseek", "/v1", 1000), framework::CancelToken()));
        FAIL() << "the stream ended without failure";
    } catch (const ProviderException& e) {
        EXPECT_EQ(e.kind(), velmora::ProviderFailureKind::timeout);
        EXPECT_TRUE(e.message().startsWith("DeepSeek stream timed out"))
            << e.message().toStdString();
    }
    EXPECT_TRUE(testing_support::waitUntil([&] { return server->llm().openConnections() == 0; }));
}

// An Aliyun error body is read only up to its limit, and a cancel ends the reading at once
// with the cancel failure the caller asked for.
TEST_F(StreamingClientTest, AnAliyunErrorBodyIsReadWithinItsLimitAndACancelEndsTheReading) {
    server->llm().script(prefix("aliyun"),
                         LlmReply::body(500, QByteArray(4 * 1024 * 1024, 'x'), "text/plain"));
    velmora::AliyunProvider client;
    try {
        collect(client.streamChatCompletions(conversation(), "qwen-plus",
                                             clientOptions("aliyun", "/compatible-mode/v1", 8000),
                                             framework::CancelToken()));
        FAIL() << "no failure";
    } catch (const ProviderException& e) {
        const QString prefix = "Aliyun Bailian API error (500): ";
        EXPECT_TRUE(e.message().startsWith(prefix));
        EXPECT_EQ(e.message().size(), prefix.size() + velmora::AliyunProvider::kErrorBodyLimit);
    }

    LlmReply silent = LlmReply::raw({}, 0);
    silent.status = 500;
    silent.end = BodyEnd::hang;
    server->llm().script(prefix("aliyun"), silent);
    framework::CancelToken cancel;
    QTimer::singleShot(200, [cancel] { cancel.cancel(); });
    try {
        collect(client.streamChatCompletions(conversation(), "qwen-plus",
                                             clientOptions("aliyun", "/compatible-mode/v1", 8000),
                                             cancel));
        FAIL() << "no failure";
    } catch (const DriskDioException& e) {
        EXPECT_EQ(e.type(), DioExceptionType::cancel);
    } catch (const ProviderException& e) {
        FAIL() << "a cancelled read reported " << e.message().toStdString();
    }
    EXPECT_TRUE(testing_support::waitUntil([&] { return server->llm().openConnections() == 0; }));
}

TEST_F(StreamingClientTest, ARefusedConnectionIsAVendorRequestFailure) {
    velmora::DeepSeekProvider client;
    Json options = clientOptions("deepseek", "/v1");
    options["baseUrl"] = "http://127.0.0.1:1/v1";
    try {
        collect(
            client.streamChatCompletions(conversation(), "m", options, framework::CancelToken()));
        FAIL() << "no failure";
    } catch (const ProviderException& e) {
        EXPECT_TRUE(e.message().startsWith("DeepSeek API request failed: "))
            << e.message().toStdString();
        EXPECT_EQ(e.kind(), velmora::ProviderFailureKind::connection);
    }
}

// Request bodies of the streamed calls, key order included.
TEST_F(StreamingClientTest, EachVendorShapesItsStreamedBody) {
    Json options = clientOptions("aliyun", "/compatible-mode/v1");
    options["max_tokens"] = 10;
    options["top_p"] = nullptr;
    options["tools"] = Json::array();
    options["response_format"] = {{"type", "json_object"}};
    options["incremental_output"] = true;
    velmora::AliyunProvider aliyun;
    testing_support::LogCapture log;
    collect(aliyun.streamChatCompletions(conversation(), "qwen3.5-plus", options, {}));
    Json body = server->llm().requests().last().body();
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"model", "messages", "stream", "max_tokens",
                                                      "top_p", "response_format",
                                                      "incremental_output", "enable_thinking"}));
    EXPECT_EQ(body["messages"][0],
              Json({{"role", "system"}, {"content", "Return valid JSON only."}}));
    EXPECT_EQ(body["enable_thinking"], true);

    collect(aliyun.streamChatCompletions({Message::text("answer in JSON")}, "my-model",
                                         clientOptions("aliyun", "/compatible-mode/v1"), {}));
    body = server->llm().requests().last().body();
    EXPECT_EQ(body["messages"].size(), 1u) << "a message that mentions JSON needs no instruction";
    EXPECT_TRUE(log.contains("⚠️  Unknown model name format: \"my-model\""));

    velmora::SiliconFlowProvider siliconflow;
    collect(siliconflow.streamChatCompletions(conversation(), "m",
                                              clientOptions("siliconflow", "/v1"), {}));
    body = server->llm().requests().last().body();
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"model", "messages", "stream", "enable_thinking"}));
    EXPECT_EQ(body["enable_thinking"], true);

    velmora::OmbrixProvider ombrix;
    collect(ombrix.streamChatCompletions(conversation(), "m", clientOptions("ombrix", "/v1"), {}));
    body = server->llm().requests().last().body();
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"model", "messages", "stream", "chat_template_kwargs"}));
    EXPECT_EQ(body["chat_template_kwargs"], Json({{"enable_thinking", false}}));

    velmora::VolcEngineProvider volcengine;
    Json withTools = clientOptions("volcengine", "/v3");
    withTools["tools"] = Json::array();
    withTools["enable_thinking"] = true;
    collect(volcengine.streamChatCompletions(conversation(), "m", withTools, {}));
    body = server->llm().requests().last().body();
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"model", "messages", "stream", "tools"}));
}

TEST_F(StreamingClientTest, TheRequestConfigurationLogNeverShowsTheKey) {
    velmora::SiliconFlowProvider client;
    const struct {
        std::optional<QString> key;
        QString preview;
    } rows[] = {{std::nullopt, "NOT SET"},
                {QString(), "NOT SET"},
                {"sk-12345678", "..."},
                {"sk-abcdefghijklmnopqrstuvwxyz", "sk-a..."}};
    for (const auto& row : rows) {
        EXPECT_EQ(velmora::apiKeyPreview(row.key), row.preview);
    }
    QLoggingCategory::setFilterRules("velmora.provider.debug=true");
    testing_support::LogCapture log;
    const Json options = clientOptions("siliconflow", "/v1");
    collect(client.streamChatCompletions(conversation(), "m", options, {}));
    QLoggingCategory::setFilterRules({});
    EXPECT_TRUE(log.contains("  - API Key: dev-..."));
    EXPECT_FALSE(log.lines().join('\n').contains(server->llm().apiKey()));
}

TEST_F(StreamingClientTest, AnOptionOfTheWrongTypeFailsBeforeAnyRequest) {
    velmora::DeepSeekProvider client;
    Json options = clientOptions("deepseek", "/v1");
    options["timeout"] = 30.5;
    EXPECT_THROW(collect(client.streamChatCompletions(conversation(), "m", options, {})),
                 framework::JsonTypeError);
    options = clientOptions("deepseek", "/v1");
    options["headers"] = "x";
    EXPECT_THROW(collect(client.streamChatCompletions(conversation(), "m", options, {})),
                 framework::JsonTypeError);
    EXPECT_TRUE(server->llm().requests().isEmpty());
}

}  // namespace
