#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/http_stream.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/unanswering_server.h"

namespace {

using framework::DioExceptionType;
using framework::DriskDioException;
using testing_support::UnansweringServer;
using namespace std::chrono_literals;

// Every bound here is far above the limits it checks: the calls must end, not end quickly.
constexpr std::chrono::milliseconds kGenerous = 120s;

// The kind of failure the call ends with, or none when it succeeded.
QCoro::Task<std::optional<DioExceptionType>> failureOf(framework::HttpClient& http,
                                                       framework::RequestOptions request,
                                                       framework::CancelToken cancel,
                                                       bool streamed) {
    try {
        if (!streamed) {
            co_await http.fetch(std::move(request), cancel);
            co_return std::nullopt;
        }
        const std::shared_ptr<framework::HttpStream> stream =
            co_await http.stream(std::move(request), cancel);
        while (co_await stream->next()) {
        }
    } catch (const DriskDioException& e) {
        co_return e.type();
    }
    co_return std::nullopt;
}

TEST(HttpTimeLimitsTest, ACallToAServerThatNeverAnswersOrTricklesEndsWithAClearFailure) {
    const struct {
        const char* name;
        const char* scheme;
        std::optional<std::chrono::milliseconds> trickle;
        std::optional<std::chrono::milliseconds> receive;
        std::optional<std::chrono::milliseconds> deadline;
        bool streamed;
        int cancelAfterMs;
        DioExceptionType kind;
    } cases[] = {
        {"http, nothing answers, only a receive limit given",
         "http",
         {},
         1s,
         {},
         false,
         -1,
         DioExceptionType::connectionTimeout},
        {"https, the handshake is never answered, only a receive limit given",
         "https",
         {},
         1s,
         {},
         false,
         -1,
         DioExceptionType::connectionTimeout},
        {"a byte every 300 ms under a 1 s receive limit and a 3 s deadline", "http", 300ms, 1s, 3s,
         false, -1, DioExceptionType::receiveTimeout},
        {"a stream trickling under a 1 s receive limit and a 3 s deadline", "http", 300ms, 1s, 3s,
         true, -1, DioExceptionType::receiveTimeout},
        {"http, nothing answers, the caller cancels",
         "http",
         {},
         {},
         {},
         false,
         300,
         DioExceptionType::cancel},
        {"https, nothing answers, the caller cancels",
         "https",
         {},
         {},
         {},
         false,
         300,
         DioExceptionType::cancel},
        {"a trickling stream the caller cancels",
         "http",
         300ms,
         {},
         {},
         true,
         1000,
         DioExceptionType::cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnansweringServer server;
        if (c.trickle) server.trickle(*c.trickle);
        framework::HttpClient http(framework::BaseOptions{});
        framework::Options options;
        options.receiveTimeout = c.receive;
        options.deadline = c.deadline;
        framework::RequestOptions request =
            http.compose("GET", server.url(c.scheme) + "/x", {}, std::move(options));
        framework::CancelToken cancel;
        if (c.cancelAfterMs >= 0)
            QTimer::singleShot(c.cancelAfterMs, [cancel] { cancel.cancel(); });
        EXPECT_EQ(testing_support::runTask(failureOf(http, std::move(request), cancel, c.streamed),
                                           kGenerous),
                  c.kind);
        EXPECT_GE(server.connections(), 1);
    }
}

// Without any limit given the layer's own still end the call, whole or streamed.
TEST(HttpTimeLimitsTest, ACallWithNoLimitsGivenStillEndsWhenNothingAnswers) {
    UnansweringServer server;
    framework::HttpClient http(framework::BaseOptions{});
    const struct {
        const char* scheme;
        bool streamed;
    } cases[] = {{"http", false}, {"https", false}, {"http", true}};
    auto ended = std::make_shared<QList<std::optional<DioExceptionType>>>();
    for (const auto& c : cases) {
        [](framework::HttpClient& http, framework::RequestOptions request, bool streamed,
           std::shared_ptr<QList<std::optional<DioExceptionType>>> ended) -> QCoro::Task<> {
            ended->append(co_await failureOf(http, std::move(request), {}, streamed));
        }(http, http.compose("GET", server.url(c.scheme) + "/x"), c.streamed, ended);
    }
    ASSERT_TRUE(testing_support::waitUntil([&] { return ended->size() == 3; }, kGenerous));
    for (const std::optional<DioExceptionType>& kind : *ended)
        EXPECT_EQ(kind, DioExceptionType::connectionTimeout);
}

}  // namespace
