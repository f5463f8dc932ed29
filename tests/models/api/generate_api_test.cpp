#include "models/api/generate_api.h"

#include <gtest/gtest.h>

#include "framework/core/json/format_error.h"
#include "models/api/api_test_fixture.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using testing_support::runTask;

class GenerateApiTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        login();
        api = std::make_shared<models::GenerateApi>(dioClient);
    }
    models::ToolsJsonSummary myDraft() {
        const auto page = runTask(api->queryMyToolsJsonPage({}));
        EXPECT_TRUE(page.isNotEmpty());
        return page.result->first();
    }
    std::shared_ptr<models::GenerateApi> api;
};

TEST_F(GenerateApiTest, CreatesListsUpdatesAndRefusesAStaleVersion) {
    const auto created = runTask(
        api->createToolsJson({.name = "新工具", .json = R"({"a":1})", .clientRequestId = "r1"}));
    EXPECT_EQ(lastBodyText("/item/createToolsJson"),
              R"({"name":"新工具","json":"{\"a\":1}","clientRequestId":"r1"})");
    EXPECT_EQ(created.status, 2);
    // The same change again gets the same receipt and no second draft.
    EXPECT_EQ(runTask(api->createToolsJson(
                  {.name = "新工具", .json = R"({"a":1})", .clientRequestId = "r1"})),
              created);

    const auto page = runTask(api->queryMyToolsJsonPage({}));
    EXPECT_EQ(lastBodyText("/item/queryMyToolsJsonPage"), R"({"pageNo":1,"pageSize":50})");
    EXPECT_EQ(page.total(), 11) << "the ten seeded drafts (the demo tool and nine card-workflow "
                                   "forms) and the new one";

    const auto detail = runTask(api->getToolsJson({created.toolsJsonId}));
    EXPECT_EQ(detail.json, R"({"a":1})");
    EXPECT_EQ(detail.name, "新工具");

    const auto updated = runTask(api->updateToolsJson({.toolsJsonId = created.toolsJsonId,
                                                       .json = R"({"a":2})",
                                                       .expectedUpdateTime = created.updateTime,
                                                       .clientRequestId = "r2"}));
    EXPECT_EQ(lastBodyText("/item/updateToolsJson"),
              QStringLiteral(R"({"toolsJsonId":%1,"json":"{\"a\":2}","expectedUpdateTime":%2,)"
                             R"("clientRequestId":"r2"})")
                  .arg(created.toolsJsonId)
                  .arg(created.updateTime));
    EXPECT_NE(updated.updateTime, created.updateTime);

    const std::exception_ptr stale =
        failure(api->updateToolsJson({.toolsJsonId = created.toolsJsonId,
                                      .json = R"({"a":3})",
                                      .expectedUpdateTime = created.updateTime}));
    EXPECT_EQ(models_test::messageOf(stale), "版本冲突");
    EXPECT_EQ(runTask(api->getToolsJson({created.toolsJsonId})).json, R"({"a":2})");

    const auto review = runTask(api->submitToolsJsonReview({created.toolsJsonId, "r3"}));
    EXPECT_EQ(review.status, 3) << "a submitted draft waits in review; publishing is the review's";
    const auto fork = runTask(api->forkToolsJson({.toolsJsonId = created.toolsJsonId}));
    EXPECT_EQ(lastBodyText("/item/forkToolsJson"),
              QStringLiteral(R"({"toolsJsonId":%1})").arg(created.toolsJsonId));
    EXPECT_NE(fork.toolsJsonId, created.toolsJsonId);
}

TEST_F(GenerateApiTest, MalformedRepliesFailWithoutAReport) {
    const struct {
        const char* what;
        const char* data;
        const char* message;
    } cases[] = {
        {"a list", R"([])", "Generate API response data must be an object"},
        {"a text", R"("x")", "Generate API response data must be an object"},
        {"a receipt without acceptedAt", R"({"toolsJsonId":1,"status":2,"updateTime":3})",
         "Missing or invalid acceptedAt"},
        {"a receipt with a text that is no number",
         R"({"toolsJsonId":"x","status":2,"updateTime":3,"acceptedAt":4})",
         "Missing or invalid toolsJsonId"},
    };
    for (const auto& c : cases) {
        server->injectFault(
            "/item/forkToolsJson",
            {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)") + c.data + '}'});
        const int before = logEntries();
        try {
            runTask(api->forkToolsJson({.toolsJsonId = 1}));
            ADD_FAILURE() << c.what << " was read";
        } catch (const framework::FormatError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
        EXPECT_EQ(logEntries(), before) << c.what << " is not reported";
    }

    server->injectFault("/item/queryMyToolsJsonPage",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)"
                                            R"({"page":{"size":50,"total":1,"current":1},)"
                                            R"("result":[3]}})")});
    EXPECT_THROW(runTask(api->queryMyToolsJsonPage({})), framework::FormatError);
}

TEST_F(GenerateApiTest, PageAndTransportFailuresAreReportedOnce) {
    server->injectFault("/item/queryMyToolsJsonPage",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)"
                                            R"({"page":{"size":50,"total":0,"current":1}}})")});
    EXPECT_TRUE(runTask(api->queryMyToolsJsonPage({})).isEmpty()) << "a page without result";

    server->injectFault("/item/queryMyToolsJsonPage",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)"
                                            R"({"page":{"size":"50","total":0,"current":1}}})")});
    failure(api->queryMyToolsJsonPage({}));
    server->injectFault("/item/queryMyToolsJsonPage",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{}})")});
    failure(api->queryMyToolsJsonPage({}));
    server->injectFault("/item/getToolsJson", {.envelopeCode = 500, .errorMsg = "忙"});
    EXPECT_EQ(models_test::messageOf(failure(api->getToolsJson({1}))), "忙");
}

}  // namespace
