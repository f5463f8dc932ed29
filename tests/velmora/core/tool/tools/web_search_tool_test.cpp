#include "velmora/core/tool/tools/web_search_tool.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/service_locator.h"
#include "support/dev_server_fixture.h"
#include "support/keyring_double.h"
#include "support/run_task.h"
#include "velmora/core/provider/auth/auth_manager.h"
#include "velmora/core/tool/tools/bocha_web_search_client.h"

namespace {

using devserver::WebSearchReply;
using framework::Json;
using testing_support::runTask;
using velmora::BochaWebSearchClient;
using velmora::ToolExecutionResult;
using velmora::WebSearchTool;

class WebSearchToolTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        qputenv("WORKSTATION_WEB_SEARCH_BASE_URL", server->siteUrl().toUtf8());
        qunsetenv("BOCHA_API_KEY");
    }
    void TearDown() override {
        qunsetenv("WORKSTATION_WEB_SEARCH_BASE_URL");
        qunsetenv("BOCHA_API_KEY");
        if (framework::getIt().isRegistered<framework::PreferenceStore>())
            framework::getIt().unregister<framework::PreferenceStore>();
        DevServerTest::TearDown();
    }
    QString key() const { return server->web().searchApiKey(); }
    // A preference store over an in-memory keyring, holding `stored` as the "bocha" key.
    void storeKey(const QString& stored) {
        auto preferences =
            runTask(framework::PreferenceStore::open(_dir.path() + "/prefs", {}, _keyring));
        runTask(preferences->credentialsLoaded());
        runTask(velmora::AuthManager(preferences).saveAPIKey("bocha", stored));
        framework::getIt().registerSingleton(preferences);
    }
    ToolExecutionResult search(Json params) {
        return runTask(tool.execute(std::move(params), {}), std::chrono::seconds(30));
    }
    QList<devserver::RecordedRequest> searches() const {
        return server->http().requestsTo("/v1/web-search");
    }

    WebSearchTool tool;

private:
    QTemporaryDir _dir;
    std::shared_ptr<testing_support::KeyringDouble> _keyring =
        std::make_shared<testing_support::KeyringDouble>();
};

TEST(WebSearchToolParametersTest, ChecksQueryCountAndFreshness) {
    const WebSearchTool tool;
    const struct {
        Json params;
        bool valid;
    } cases[] = {
        {Json{{"query", "q"}}, true},
        {Json{{"query", "  "}}, false},
        {Json::object(), false},
        {Json{{"query", "q"}, {"num_results", 0}}, false},
        {Json{{"query", "q"}, {"num_results", 51}}, false},
        {Json{{"query", "q"}, {"num_results", "20"}}, true},
        {Json{{"query", "q"}, {"num_results", "many"}}, true},
        {Json{{"query", "q"}, {"freshness", "oneWeek"}}, true},
        {Json{{"query", "q"}, {"freshness", nullptr}}, true},
        {Json{{"query", "q"}, {"freshness", "yesterday"}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(tool.validateParameters(c.params), c.valid) << c.params;
    EXPECT_THROW(tool.validateParameters(Json{{"query", 5}}), framework::JsonTypeError);
    EXPECT_EQ(WebSearchTool::_intParam(Json{{"n", 7.9}}, "n"), 7);
    EXPECT_EQ(WebSearchTool::_intParam(Json{{"n", " 20 "}}, "n"), 20);
    EXPECT_EQ(WebSearchTool::_intParam(Json{{"n", true}}, "n"), std::nullopt);
}

TEST(BochaWebSearchClientTest, ReadsEveryReplyShapeAndKeepsOnlyHttpsRows) {
    const Json row = {{"name", " T "},
                      {"url", "https://a.example/x"},
                      {"snippet", "s"},
                      {"site_name", "A"},
                      {"dateLastCrawled", "2026-02-02"}};
    const QList<velmora::BochaWebResult> expected = {
        {"T", "https://a.example/x", "s", QString("A"), QString("2026-02-02")}};
    for (const Json& body :
         {Json{{"data", {{"webPages", {{"value", Json::array({row})}}}}}},
          Json{{"webPages", Json::array({row})}},
          Json{{"data", {{"references", {{"value", nullptr}, {"items", Json::array({row})}}}}}},
          Json{{"data", Json::array({row})}}}) {
        EXPECT_EQ(BochaWebSearchClient::_parseResults(body), expected) << body;
    }
    const Json dropped = {
        {"webPages",
         Json::array({row,
                      {{"title", "http"}, {"url", "http://a.example"}},
                      {{"title", "no host"}, {"url", "https://"}},
                      {{"title", ""}, {"url", "https://a.example"}},
                      "not an object",
                      {{"title", "kept"}, {"url", "https://b.example"}, {"summary", 3}}})}};
    const auto kept = BochaWebSearchClient::_parseResults(dropped);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.at(1).title, "kept");
    EXPECT_EQ(kept.at(1).summary, "");
    EXPECT_EQ(kept.at(1).siteName, std::nullopt);

    const struct {
        Json body;
        const char* message;
    } refused[] = {
        {Json{{"data", Json::object()}},
         "Bocha returned an unexpected response: no web result list"},
        {Json::array(), "Bocha returned an unexpected response: response is not an object"},
        {Json("text"), "Bocha returned an unexpected response: response is not an object"},
    };
    for (const auto& c : refused) {
        try {
            BochaWebSearchClient::_parseResults(c.body);
            ADD_FAILURE() << c.body;
        } catch (const velmora::BochaSearchException& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.kind(), velmora::BochaSearchFailure::badResponse);
        }
    }
}

TEST_F(WebSearchToolTest, SearchesWithTheStoredKeyAndListsTheResults) {
    qputenv("BOCHA_API_KEY", "not-the-key");
    storeKey(" " + key() + " ");
    const ToolExecutionResult result =
        search(Json{{"query", "q "}, {"num_results", "20"}, {"freshness", "oneWeek"}});
    EXPECT_EQ(result.title(), "Search Results: \"q \"");
    EXPECT_EQ(result.output(),
              "# Search Results: \"q \"\n\nFound 2 results:\n\n"
              "1. **Stand-in result one**\n"
              "   example.org · 发布时间：2026-01-01 · The first result of the stand-in search.\n"
              "   https://example.org/one\n\n"
              "2. **Stand-in result two**\n   The second result.\n   https://example.org/two");
    EXPECT_EQ(result.metadata().extra,
              (Json{{"query", "q "}, {"result_count", 2}, {"provider", "bocha"}}));
    ASSERT_EQ(searches().size(), 1);
    EXPECT_EQ(framework::json::dump(searches().first().body),
              R"({"query":"q ","summary":true,"freshness":"oneWeek","count":20})");
}

TEST_F(WebSearchToolTest, TheEnvironmentKeyServesWithoutAStoredOne) {
    const ToolExecutionResult none = search(Json{{"query", "q"}});
    EXPECT_EQ(none.title(), "WebSearch Not Configured");
    EXPECT_EQ(none.metadata().extra["error"], "api_key_not_configured");
    storeKey("   ");
    EXPECT_EQ(search(Json{{"query", "q"}}).title(), "WebSearch Not Configured");
    EXPECT_TRUE(searches().isEmpty());

    qputenv("BOCHA_API_KEY", key().toUtf8());
    const ToolExecutionResult result = search(Json{{"query", "q"}, {"num_results", 7.9}});
    EXPECT_EQ(result.metadata().extra["result_count"], 2);
    ASSERT_EQ(searches().size(), 1);
    EXPECT_EQ(searches().first().body["count"], 7);
    EXPECT_EQ(searches().first().body["freshness"], "noLimit");
}

TEST_F(WebSearchToolTest, StatusesAndShapesBecomeTheirFailures) {
    qputenv("BOCHA_API_KEY", key().toUtf8());
    const struct {
        WebSearchReply reply;
        const char* output;
        const char* errorType;
    } cases[] = {
        {{401, "{}", {}},
         "Bocha rejected the configured credential (401/403). Check the \"bocha\" API key.",
         "unauthorized"},
        {{403, "{}", {}},
         "Bocha rejected the configured credential (401/403). Check the \"bocha\" API key.",
         "unauthorized"},
        {{429, "{}", {}}, "Bocha rate limit or quota exceeded (429). Retry later.", "rateLimited"},
        {{400, "{}", {}}, "Bocha search request failed: transport error", "transport"},
        {{200, R"({"data":{}})", {}},
         "Bocha returned an unexpected response: no web result list",
         "badResponse"},
        {{200, "[1]", {}},
         "Bocha returned an unexpected response: response is not an object",
         "badResponse"},
        {{200, R"({"webPages":[]})", {}}, nullptr, nullptr},
        {{302, "", {{"Location", "/pages/index.html"}}},
         "Bocha returned an unexpected response: response is not an object",
         "badResponse"},
    };
    for (const auto& c : cases) {
        server->web().scriptSearch(c.reply);
        const ToolExecutionResult result = search(Json{{"query", "q"}});
        if (!c.output) {
            EXPECT_EQ(result.output(), "# Search Results: \"q\"\n\nNo results found.\n");
            continue;
        }
        EXPECT_EQ(result.title(), "WebSearch Failed") << c.reply.status;
        EXPECT_EQ(result.output(), QString::fromUtf8(c.output)) << c.reply.status;
        EXPECT_EQ(result.metadata().extra["error_type"], c.errorType) << c.reply.status;
        EXPECT_FALSE(result.isError());
    }
    EXPECT_TRUE(server->http().requestsTo("/pages/index.html").isEmpty());

    server->web().scriptSearch({503, "{}", {}});
    EXPECT_TRUE(search(Json{{"query", "q"}}).output().startsWith("Bocha search request failed: "));
    qputenv("BOCHA_API_KEY", "wrong-key");
    EXPECT_EQ(search(Json{{"query", "q"}}).metadata().extra["error_type"], "unauthorized");
}

TEST_F(WebSearchToolTest, APlainHttpAddressOffLoopbackIsNeverAsked) {
    qputenv("BOCHA_API_KEY", key().toUtf8());
    qputenv("WORKSTATION_WEB_SEARCH_BASE_URL", "http://search.example");
    const ToolExecutionResult result = search(Json{{"query", "q"}});
    EXPECT_EQ(result.title(), "WebSearch Failed");
    EXPECT_EQ(result.metadata().extra["error_type"], "transport");
    EXPECT_TRUE(result.output().contains("must use https"));
}

}  // namespace
