#include "models/api/zareve_admin_api.h"

#include <gtest/gtest.h>

#include "framework/config/module/drisk_dio_exception.h"
#include "models/format_error.h"
#include "models/json_literal.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using models_test::j;
using testing_support::runTask;

class ZareveAdminApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        api = std::make_shared<models::ZareveAdminApi>(dioClient);
        login();
    }

    void answerWith(const char* path, const QByteArray& body) {
        devserver::Fault fault;
        fault.body = body;
        server->injectFault(QString::fromLatin1(path), fault);
    }

    static Json command(const char* clientRequestId) {
        Json c = j(R"({"libraryId":"lib-1","operation":"upsert",
            "resource":{"resourceId":"drug-1","resourceType":"drug","name":"阿司匹林",
                        "payload":{"dose":"100mg"},"lifecycleStatus":"draft"},
            "requestDigest":"abc"})");
        c["clientRequestId"] = clientRequestId;
        return c;
    }

    std::shared_ptr<models::ZareveAdminApi> api;
};

TEST_F(ZareveAdminApiTest, SyncsADraftListsItAndAnswersItsReceipt) {
    const Json sent = command("a/b c");
    const Json receipt = runTask(api->syncZareveResourceDraft(sent));
    EXPECT_EQ(receipt["status"], "accepted");
    EXPECT_EQ(receipt["resourceVersion"], 1);
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/syncZareveResourceDraft")).last().body,
              sent)
        << "the command goes out unchanged";

    const auto resources =
        runTask(api->queryZareveResources(j(R"({"current":1,"size":100,"libraryId":"lib-1"})")));
    ASSERT_EQ(resources.size(), 1);
    EXPECT_EQ(resources[0].resourceVersion, 1) << "from the server's currentVersion";
    EXPECT_EQ(resources[0].payload, j(R"({"dose":"100mg"})")) << "from payloadJson";
    EXPECT_EQ(resources[0].lifecycleStatus, models::ZareveResourceLifecycleStatus::draft);
    EXPECT_FALSE(resources[0].updatedAt.isEmpty());

    const Json again = runTask(
        api->queryZareveResourceSyncReceipt(QStringLiteral("lib-1"), QStringLiteral("a/b c")));
    EXPECT_EQ(again, receipt) << "the slash stayed inside the one encoded segment";
    EXPECT_THROW(runTask(api->queryZareveResourceSyncReceipt(QStringLiteral("lib-1"),
                                                             QStringLiteral("other"))),
                 framework::DriskDioException);
}

TEST_F(ZareveAdminApiTest, AdaptsServerRecordsAndFailsOnTheFirstUnreadableOne) {
    answerWith("/workbench/queryZareveResources",
               R"({"code":200,"data":{"records":[{"resourceId":"a","name":"n","updatedAt":"t",
               "currentVersion":3,"payloadJson":"text","status":"published"},5,"x"]}})");
    const auto adapted = runTask(api->queryZareveResources(Json::object()));
    ASSERT_EQ(adapted.size(), 1);
    EXPECT_EQ(adapted[0].resourceVersion, 3);
    EXPECT_EQ(adapted[0].payload, Json::object());
    EXPECT_EQ(adapted[0].lifecycleStatus, models::ZareveResourceLifecycleStatus::published)
        << "a server status stands in for an absent lifecycle";
    EXPECT_EQ(adapted[0].reviewStatus, models::ZareveReviewStatus::unknown);

    answerWith("/workbench/queryZareveResources",
               R"({"code":200,"data":[{"resourceId":"a","name":"n","updatedAt":"t"}]})");
    EXPECT_EQ(runTask(api->queryZareveResources(Json::object()))[0].lifecycleStatus,
              models::ZareveResourceLifecycleStatus::draft);
    answerWith("/workbench/queryZareveResources", R"({"code":200,"data":{"items":[{}]}})");
    EXPECT_TRUE(runTask(api->queryZareveResources(Json::object())).isEmpty());
    answerWith("/workbench/queryZareveResources",
               R"({"code":200,"data":[{"resourceId":"a","name":"n"}]})");
    EXPECT_THROW(runTask(api->queryZareveResources(Json::object())), models::FormatError);
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("Zareve updatedAt is required")));
}

TEST_F(ZareveAdminApiTest, RefusesRepliesOfTheWrongShape) {
    answerWith("/workbench/syncZareveResourceDraft", R"({"code":200,"data":[1]})");
    try {
        runTask(api->syncZareveResourceDraft(command("c1")));
        ADD_FAILURE() << "a list was taken as a receipt";
    } catch (const models::FormatError& e) {
        EXPECT_STREQ(e.what(), "Zareve admin API data must be an object");
    }

    devserver::Fault failure;
    failure.envelopeCode = 500;
    failure.errorMsg = QStringLiteral("资源同步失败");
    server->injectFault(QStringLiteral("/workbench/syncZareveResourceDraft"), failure);
    EXPECT_THROW(runTask(api->syncZareveResourceDraft(command("c1"))),
                 framework::DriskDioException);
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("资源同步失败")));
}

}  // namespace
