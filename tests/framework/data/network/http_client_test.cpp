#include "framework/data/network/http_client.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <memory>

#include "framework/data/network/drisk_dio_exception.h"
#include "support/dev_server_fixture.h"
#include "support/freed_memory_scribble.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using devserver::LlmReply;
using framework::DioExceptionType;
using framework::DriskDioException;
using testing_support::runTask;

class HttpClientTest : public testing_support::DevServerTest {};

// The caller owns the client for one call and drops it as soon as the call fails, as the model
// clients do: the reply must not be deleted while its abort still runs.
QCoro::Task<DioExceptionType> failThenDropClient(std::unique_ptr<framework::HttpClient> http,
                                                 framework::RequestOptions request,
                                                 framework::CancelToken cancel) {
    std::optional<DioExceptionType> kind;
    try {
        co_await http->fetch(std::move(request), cancel);
    } catch (const DriskDioException& e) {
        kind = e.type();
    }
    http.reset();
    if (!kind) throw std::runtime_error("the call did not fail");
    co_return *kind;
}

TEST_F(HttpClientTest, AWholeCallThatIsAbortedEndsSafelyWhenItsCallerDropsTheClient) {
    // A reply deleted inside its own abort is then read by Qt after its deletion: the scribble
    // turns that into a crash instead of a read of stale bytes that still look right.
    const testing_support::FreedMemoryScribble scribble;
    LlmReply late = LlmReply::body(200, "{}");
    late.headersDelayMs = 1500;
    LlmReply longError = LlmReply::body(
        500, QByteArray(4 * framework::HttpClient::kMaxErrorBodyBytes, 'x'), "text/plain");
    const struct {
        const char* name;
        LlmReply reply;
        std::chrono::milliseconds receiveTimeout;
        int cancelAfterMs;
        DioExceptionType kind;
    } cases[] = {
        {"the receive limit runs out", late, std::chrono::milliseconds(100), -1,
         DioExceptionType::receiveTimeout},
        {"the caller cancels", late, std::chrono::milliseconds(0), 100, DioExceptionType::cancel},
        {"the error body passes its cap", longError, std::chrono::milliseconds(0), -1,
         DioExceptionType::badResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->llm().script("/llm/whole", c.reply);
        framework::BaseOptions base;
        base.baseUrl = server->siteUrl() + "/llm/whole";
        base.connectTimeout = std::chrono::seconds(10);
        base.receiveTimeout = c.receiveTimeout;
        base.headers.append({"x-api-key", server->llm().apiKey().toUtf8()});
        auto http = std::make_unique<framework::HttpClient>(std::move(base));
        framework::RequestOptions request =
            http->compose("POST", QStringLiteral("/chat/completions"), framework::Json::object());
        framework::CancelToken cancel;
        if (c.cancelAfterMs >= 0)
            QTimer::singleShot(c.cancelAfterMs, [cancel] { cancel.cancel(); });
        EXPECT_EQ(runTask(failThenDropClient(std::move(http), std::move(request), cancel)), c.kind);
    }
}

}  // namespace
