#include "framework/data/network/http/app_api.h"

#include <gtest/gtest.h>

#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

class AppApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        appApi = std::make_shared<framework::AppApi>(dioClient);
        login();
    }
    std::shared_ptr<framework::AppApi> appApi;
};

TEST_F(AppApiTest, ChecksTheVersion) {
    const framework::CheckUpdate update = runTask(appApi->checkUpgrade());
    EXPECT_EQ(update.versionCode, 51);
    EXPECT_EQ(update.updateStatus, 0);
    EXPECT_TRUE(update.downloadUrl.isEmpty());
    const framework::Json body = server->requestsTo("/item/checkUpgrade").first().body;
    EXPECT_EQ(body,
              (framework::Json{
                  {"versionCode", 51}, {"appCode", "morvanet_research_desktop"}, {"platform", 5}}));
}

TEST_F(AppApiTest, OssFilePathSendsTheTextUnchanged) {
    const QString text = QStringLiteral(R"({"fileName":"a.wav","type":3})");
    const QString path = runTask(appApi->getOssFilePath(text));
    EXPECT_TRUE(path.startsWith(QStringLiteral("oss/"))) << path.toStdString();
    EXPECT_EQ(server->requestsTo("/user/getOssFilePath").first().body,
              framework::json::parse(text));
}

}  // namespace
