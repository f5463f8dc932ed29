#include "client/data/item_api.h"

#include <gtest/gtest.h>

#include "framework/core/log_redaction.h"
#include "models/api/api_test_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

class ItemApiTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        login();
        api = std::make_shared<client::ItemApi>(dioClient);
    }

    std::shared_ptr<client::ItemApi> api;
};

TEST_F(ItemApiTest, ListsTheNavigationsOfAKindInReplyOrder) {
    const auto subjectRated = runTask(api->queryNavSimpleList(11));
    ASSERT_EQ(subjectRated.size(), 2);
    EXPECT_EQ(subjectRated[0].id, 101);
    EXPECT_TRUE(server->requestsTo("/item/queryNavSimpleList/11").last().body.is_null());
    EXPECT_TRUE(runTask(api->queryNavSimpleList(5)).isEmpty());
}

TEST_F(ItemApiTest, TheCredentialsComeAsAJsonTextAndNeverReachALog) {
    const auto credentials = runTask(api->getOssToken());
    ASSERT_TRUE(credentials);
    EXPECT_TRUE(credentials->accessKeyId.startsWith(QStringLiteral("stand-in-key-")));
    const QString secret = credentials->accessKeySecret;
    ASSERT_FALSE(secret.isEmpty());
    EXPECT_EQ(server->requestsTo("/item/oss/getOssToken").last().body.dump(), "{}");
    for (const char* key : {"securityToken", "accessKeySecret", "accessKeyId"}) {
        EXPECT_TRUE(framework::isSecretKey(QString::fromLatin1(key))) << key;
    }

    for (const char* data : {R"("not json")", R"("[1,2]")", "{}"}) {
        SCOPED_TRACE(data);
        server->injectFault(
            "/item/oss/getOssToken",
            {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)") + data + "}"});
        failure(api->getOssToken());
    }
    EXPECT_FALSE(appStore->logs().contains(secret));
}

}  // namespace
