#include "quintarel/network/murn_cloud_api.h"

#include <gtest/gtest.h>

#include "devserver/dev_server.h"
#include "framework/config/config.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "models/api/murn_api.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using framework::Json;
using testing_support::runTask;

class MurnCloudApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        cloud = std::make_unique<MurnCloudApi>(std::make_shared<models::MurnApi>(dioClient));
        login();
        userId = server->database().demoAccountId();
        savedProductLine = framework::Config::productLine;
    }
    void TearDown() override {
        framework::Config::productLine = savedProductLine;
        NetworkTest::TearDown();
    }

    Json lastBody(const char* path) const {
        const auto requests = server->requestsTo(QString::fromLatin1(path));
        return requests.isEmpty() ? Json() : requests.last().body;
    }
    models::MurnProfile profileOfProduct(qint64 product, const char* name) const {
        auto profile = models::MurnProfile::defaultMurn(9, QStringLiteral("demo"), product,
                                                        QString::number(userId));
        profile.name = QString::fromLatin1(name);
        return profile;
    }

    std::unique_ptr<MurnCloudApi> cloud;
    qint64 userId = 0;
    qint64 savedProductLine = 1;
};

TEST_F(MurnCloudApiTest, ProfilesTravelThroughMurnApiAndDefaultToTheConfiguredProductLine) {
    const auto first = runTask(cloud->saveProfile(profileOfProduct(1, "one")));
    ASSERT_TRUE(first);
    EXPECT_EQ(lastBody("/workbench/saveMurnProfile")["product"], 1);
    ASSERT_TRUE(runTask(cloud->saveProfile(profileOfProduct(2, "two"))));

    framework::Config::productLine = 2;
    const auto configured = runTask(cloud->queryProfiles(userId));
    ASSERT_EQ(configured.size(), 1);
    EXPECT_EQ(configured[0].product, 2);
    const auto chosen = runTask(cloud->queryProfiles(userId, 1));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].id, first->id);
}

TEST_F(MurnCloudApiTest, AProfileSaveNamingAnotherUserLandsUnderTheTokensAccount) {
    const devserver::DevSettings& settings = server->settings();
    loginAs(settings.adminPhone, settings.adminPassword);
    const qint64 adminId = runTask(prefs->userId());
    ASSERT_NE(adminId, userId);
    login();

    models::MurnProfile profile = profileOfProduct(1, "foreign");
    profile.userId = QString::number(adminId);
    const auto saved = runTask(cloud->saveProfile(profile));
    ASSERT_TRUE(saved);
    EXPECT_EQ(lastBody("/workbench/saveMurnProfile")["userId"], adminId) << "the body names them";
    EXPECT_EQ(saved->userId, QString::number(userId));
    const auto own = runTask(cloud->queryProfiles(userId, 1));
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0].id, saved->id);

    loginAs(settings.adminPhone, settings.adminPassword);
    EXPECT_TRUE(runTask(cloud->queryProfiles(adminId, 1)).isEmpty());
}

TEST_F(MurnCloudApiTest, ConfigurationsMemoriesAndActivitiesReachTheirEndpoints) {
    EXPECT_FALSE(runTask(cloud->queryConfig(41))) << "a Murn the server does not know";
    models::MurnConfigEntity config;
    config.murnId = 41;
    config.configJson = QStringLiteral(R"({"murn_id":41})");
    ASSERT_TRUE(runTask(cloud->saveConfig(config)));
    EXPECT_EQ(lastBody("/workbench/saveMurnConfig"), config.toJson());
    EXPECT_EQ(runTask(cloud->queryConfig(41))->configJson, config.configJson);

    const models::MurnMemoryEntity memory{
        0, 41, QStringLiteral("习惯"), QStringLiteral("早查房"), QStringLiteral("personal"), 1, 0};
    ASSERT_TRUE(runTask(cloud->saveMemory(memory)));
    EXPECT_EQ(lastBody("/workbench/saveMurnMemory"), memory.toJson());
    EXPECT_EQ(runTask(cloud->queryMemories(41)).size(), 1);

    const models::MurnActivity activity(models::MurnActivityType::dailyReport,
                                        QStringLiteral("日报"), false,
                                        {.targetMurnId = QStringLiteral("41")});
    const auto stored = runTask(cloud->saveActivity(activity));
    ASSERT_TRUE(stored);
    EXPECT_EQ(lastBody("/workbench/saveMurnActivity")["murnId"], 41);
    EXPECT_EQ(runTask(cloud->queryActivities(41, 0)).size(), 1);
    EXPECT_TRUE(
        runTask(cloud->queryActivities(41, stored->timestamp.toMSecsSinceEpoch())).isEmpty());
}

TEST_F(MurnCloudApiTest, AFailedConfigurationRequestGivesNone) {
    devserver::Fault unavailable;
    unavailable.httpStatus = 503;
    server->injectFault(QStringLiteral("/workbench/queryMurnConfig/41"), unavailable);
    EXPECT_FALSE(runTask(cloud->queryConfig(41)));
}

TEST_F(MurnCloudApiTest, AnErrorEnvelopeReachesTheCallerAfterTheErrorHandler) {
    struct Call {
        const char* path;
        std::function<void()> run;
    };
    const std::vector<Call> calls = {
        {"/workbench/queryMurnProfileList", [&] { runTask(cloud->queryProfiles(userId)); }},
        {"/workbench/saveMurnProfile",
         [&] { runTask(cloud->saveProfile(profileOfProduct(1, "x"))); }},
        {"/workbench/saveMurnConfig", [&] { runTask(cloud->saveConfig({})); }},
        {"/workbench/queryMurnMemoryList/5", [&] { runTask(cloud->queryMemories(5)); }},
        {"/workbench/saveMurnMemory", [&] { runTask(cloud->saveMemory({})); }},
        {"/workbench/queryMurnActivityList/5", [&] { runTask(cloud->queryActivities(5, 0)); }},
        {"/workbench/saveMurnActivity",
         [&] {
             runTask(cloud->saveActivity(
                 models::MurnActivity(models::MurnActivityType::homeConversation, {}, false)));
         }},
    };
    for (const Call& call : calls) {
        devserver::Fault failure;
        failure.envelopeCode = 500;
        failure.errorMsg = QStringLiteral("服务繁忙 ") + QString::fromLatin1(call.path);
        server->injectFault(QString::fromLatin1(call.path), failure);
        EXPECT_THROW(call.run(), framework::DriskDioException) << call.path;
        EXPECT_TRUE(appStore->logs().contains(failure.errorMsg)) << call.path;
    }
}

}  // namespace
}  // namespace quintarel
