#include "framework/data/network/http_stream.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_client.h"
#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using devserver::LlmReply;
using framework::HttpClient;
using testing_support::runTask;

class HttpStreamTest : public testing_support::DevServerTest {
protected:
    HttpClient client() const {
        framework::BaseOptions options;
        options.baseUrl = server->siteUrl() + "/s";
        options.receiveTimeout = std::chrono::milliseconds(2000);
        framework::setHeader(options.headers, "Authorization",
                             "Bearer " + server->llm().apiKey().toUtf8());
        return HttpClient(options);
    }
    framework::RequestOptions post(HttpClient& http) const {
        return http.compose("POST", "/chat/completions", framework::Json{{"stream", true}});
    }
};

QCoro::Task<QList<QByteArray>> readAll(std::shared_ptr<framework::HttpStream> stream) {
    QList<QByteArray> blocks;
    for (;;) {
        const std::optional<QByteArray> block = co_await stream->next();
        if (!block) break;
        blocks.append(*block);
    }
    co_return blocks;
}

TEST_F(HttpStreamTest, HandsOutTheBodyBlockByBlockAsItArrives) {
    server->llm().script("/s", LlmReply::raw({"one ", "two ", "three"}, 60));
    HttpClient http = client();
    auto stream = runTask(http.stream(post(http)));
    EXPECT_EQ(stream->statusCode(), 200);
    const QList<QByteArray> blocks = runTask(readAll(stream));
    EXPECT_GE(blocks.size(), 3) << "blocks arrive apart, not as one body";
    EXPECT_EQ(blocks.join(), "one two three");
}

TEST_F(HttpStreamTest, ABadStatusFailsWithTheUnreadBody) {
    server->llm().script("/s", LlmReply::body(429, R"({"error":"slow"})"));
    HttpClient http = client();
    try {
        runTask(http.stream(post(http)));
        FAIL() << "no failure";
    } catch (const framework::DriskDioException& e) {
        EXPECT_EQ(e.statusCode(), 429);
        ASSERT_TRUE(e.responseStream());
        EXPECT_EQ(runTask(readAll(e.responseStream())).join(), R"({"error":"slow"})");
        EXPECT_EQ(e.requestData(), framework::Json({{"stream", true}}));
    }
}

TEST_F(HttpStreamTest, ACancelledTokenAndADestroyedStreamEndTheRequest) {
    LlmReply open = LlmReply::raw({"x"});
    open.end = devserver::BodyEnd::hang;
    server->llm().script("/s", open);
    server->llm().script("/s", open);
    HttpClient http = client();
    framework::CancelToken cancel;
    auto stream = runTask(http.stream(post(http), cancel));
    EXPECT_EQ(runTask(stream->next()), QByteArray("x"));
    QTimer::singleShot(20, [cancel] { cancel.cancel(); });
    try {
        runTask(stream->next());
        FAIL() << "no failure";
    } catch (const framework::DriskDioException& e) {
        EXPECT_EQ(e.type(), framework::DioExceptionType::cancel);
    }
    stream.reset();
    auto second = runTask(http.stream(post(http)));
    second.reset();
    EXPECT_TRUE(testing_support::waitUntil([&] { return http.requestsInFlight() == 0; }));
    EXPECT_TRUE(testing_support::waitUntil([&] { return server->llm().openConnections() == 0; }));
    EXPECT_THROW(runTask(http.stream(post(http), cancel)), framework::DriskDioException)
        << "a token cancelled already sends nothing";
    EXPECT_EQ(server->llm().requests().size(), 2);
}

TEST_F(HttpStreamTest, ACancelledTokenAbortsAWholeRequest) {
    LlmReply slow = LlmReply::body(200, "{}");
    slow.headersDelayMs = 60000;
    server->llm().script("/s", slow);
    HttpClient http = client();
    framework::CancelToken cancel;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (server->llm().openConnections() > 0) cancel.cancel();
    });
    poll.start(5);
    try {
        runTask(http.fetch(post(http), cancel));
        FAIL() << "no failure";
    } catch (const framework::DriskDioException& e) {
        EXPECT_EQ(e.type(), framework::DioExceptionType::cancel);
        EXPECT_EQ(e.requestData(), framework::Json({{"stream", true}}));
    }
    EXPECT_TRUE(testing_support::waitUntil([&] { return server->llm().openConnections() == 0; }));
    EXPECT_THROW(runTask(http.fetch(post(http), cancel)), framework::DriskDioException)
        << "a token cancelled already sends nothing";
    EXPECT_EQ(server->llm().requests().size(), 1);
}

TEST_F(HttpStreamTest, AFailedRepliesBodyIsKeptUpToTheCapAndNoFurther) {
    const QByteArray head(HttpClient::kMaxErrorBodyBytes, 'x');
    // A body past the cap that never ends: only an aborted read fails with the bad status.
    LlmReply endless = LlmReply::body(500, head + head, "text/plain");
    endless.end = devserver::BodyEnd::hang;
    const struct {
        const char* name;
        LlmReply reply;
        framework::Json body;
    } cases[] = {
        {"a small body whole", LlmReply::body(500, R"({"error":"boom"})"), {{"error", "boom"}}},
        {"an endless body cut at the cap", endless, framework::Json(QString::fromLatin1(head))},
    };
    QString firstText;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->llm().script("/s", c.reply);
        {
            HttpClient http = client();
            try {
                runTask(http.fetch(post(http)));
                ADD_FAILURE() << "no failure";
            } catch (const framework::DriskDioException& e) {
                EXPECT_EQ(e.type(), framework::DioExceptionType::badResponse);
                EXPECT_EQ(e.statusCode(), 500);
                EXPECT_EQ(e.responseData(), c.body);
                if (firstText.isNull()) firstText = e.text();
                EXPECT_EQ(e.text(), firstText) << "the message does not depend on the body's size";
                EXPECT_TRUE(e.text().contains("server replied")) << e.text().toStdString();
            }
        }
        EXPECT_TRUE(
            testing_support::waitUntil([&] { return server->llm().openConnections() == 0; }));
    }
}

}  // namespace
