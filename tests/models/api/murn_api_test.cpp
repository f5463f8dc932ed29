#include "models/api/murn_api.h"

#include <gtest/gtest.h>

#include "framework/config/config.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "models/json_literal.h"
#include "models/murn/murn_server_forms.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using models_test::j;
using testing_support::runTask;

class MurnApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        api = std::make_shared<models::MurnApi>(dioClient);
        login();
        userId = server->database().demoAccountId();
    }

    void answerWith(const QString& path, const char* data) {
        devserver::Fault fault;
        fault.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)") + data + '}';
        server->injectFault(path, fault);
    }

    Json lastBody(const char* path) {
        const auto requests = server->requestsTo(QString::fromLatin1(path));
        return requests.isEmpty() ? Json() : requests.last().body;
    }

    std::shared_ptr<models::MurnApi> api;
    qint64 userId = 0;
};

TEST_F(MurnApiTest, SavesAndReadsBackProfiles) {
    auto profile =
        models::MurnProfile::defaultMurn(9, QStringLiteral("demo"), 1, QString::number(userId));
    const auto stored = runTask(api->saveMurnProfile(profile));
    ASSERT_TRUE(stored);
    EXPECT_GT(stored->id, 0);
    EXPECT_EQ(stored->dir, u"default");
    EXPECT_EQ(stored->domains, QList<QString>{"临床"});
    const Json sent = lastBody("/workbench/saveMurnProfile");
    EXPECT_TRUE(sent["id"].is_null());
    EXPECT_EQ(sent["domains"], R"(["临床"])") << "domains travel as a JSON text";
    EXPECT_EQ(sent["status"], 0);

    auto custom = profile;
    custom.type = models::MurnType::custom;
    custom.userId = QStringLiteral("u7");
    runTask(api->saveMurnProfile(custom));
    EXPECT_EQ(lastBody("/workbench/saveMurnProfile")["userId"], -1);

    const auto list = runTask(api->queryMurnProfileList(userId));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].dir, QStringLiteral("murn_") + QString::number(list[1].id));
    EXPECT_THROW(runTask(api->queryMurnProfileList(userId + 1)), framework::DriskDioException)
        << "the stand-in takes the account from the token";
}

TEST_F(MurnApiTest, ReadsServerProfilesTolerantlyAndConfinesTheirDirectory) {
    const struct {
        const char* dirName;
        const char* dir;
    } dirs[] = {{"", "murn_17"},
                {"../x", "murn_17"},
                {"a/b", "murn_17"},
                {"/etc", "murn_17"},
                {"ok_dir-2", "ok_dir-2"}};
    for (const auto& c : dirs) {
        Json reply{{"id", 17}, {"dirName", c.dirName}};
        EXPECT_EQ(models::murnProfileFromServer(reply).dir, QString::fromUtf8(c.dir)) << c.dirName;
    }
    const auto p = models::murnProfileFromServer(j(R"({"id":"17","status":1,"version":0,
        "autoMemory":"1","domains":"[\"a\",\"b\"]","privacyLevel":"strict","ext_ws":"1"})"));
    EXPECT_EQ(p.id, 17);
    EXPECT_FALSE(p.isActive);
    EXPECT_EQ(p.version, 1);
    EXPECT_TRUE(p.config.autoMemory);
    EXPECT_EQ(p.domains, (QList<QString>{"a", "b"}));
    EXPECT_EQ(p.config.privacyLevel, models::PrivacyLevel::strict);
    EXPECT_EQ(p.extWs, 1);
    EXPECT_EQ(p.icon, framework::ResIcons::person);
    EXPECT_TRUE(models::murnProfileFromServer(j(R"({"domains":"a,b"})")).domains.isEmpty());
    EXPECT_TRUE(models::murnProfileFromServer(j(R"({"autoMemory":true})")).config.autoMemory);
    EXPECT_FALSE(models::murnProfileFromServer(j(R"({"autoMemory":false})")).config.autoMemory);
    EXPECT_FALSE(models::murnProfileFromServer(j(R"({"autoMemory":0})")).config.autoMemory);
}

TEST_F(MurnApiTest, KeepsConfigurationsAndGivesNoneForAnUnknownOne) {
    EXPECT_FALSE(runTask(api->queryMurnConfig(5)));
    models::MurnConfigEntity entity;
    entity.murnId = 5;
    entity.configJson = QStringLiteral(R"({"murn_id":5})");
    entity.version = 2;
    const auto stored = runTask(api->saveMurnConfig(entity));
    ASSERT_TRUE(stored);
    EXPECT_GT(stored->id, 0);
    EXPECT_GT(stored->updatedAt, 0);
    EXPECT_EQ(lastBody("/workbench/saveMurnConfig").dump(),
              R"({"id":null,"murnId":5,"configJson":"{\"murn_id\":5}","version":2})");
    const auto read = runTask(api->queryMurnConfig(5));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->configJson, entity.configJson);

    const QString logsBefore = appStore->logs();
    framework::Config::baseUrl = QStringLiteral("http://127.0.0.1:1/api/v1");
    EXPECT_FALSE(runTask(api->queryMurnConfig(5))) << "offline gives none";
    framework::Config::baseUrl = server->apiBaseUrl();
    EXPECT_EQ(appStore->logs(), logsBefore) << "and reports nothing through onError";
}

TEST_F(MurnApiTest, SavesMemoriesAndActivitiesAndListsThem) {
    models::MurnMemoryEntity memory{
        0, 5, QStringLiteral("习惯"), QStringLiteral("早查房"), QStringLiteral("personal"), 1, 0};
    ASSERT_TRUE(runTask(api->saveMurnMemory(memory)));
    EXPECT_EQ(runTask(api->queryMurnMemoryList(5)).size(), 1);
    EXPECT_TRUE(runTask(api->queryMurnMemoryList(6)).isEmpty());

    models::MurnActivity activity(models::MurnActivityType::dailyReport, QStringLiteral("日报"),
                                  false,
                                  {.targetMurnId = QStringLiteral("5"),
                                   .metadata = Json{{"eventType", ""}, {"deviceId", "d1"}}});
    const auto stored = runTask(api->saveMurnActivity(activity));
    ASSERT_TRUE(stored);
    const Json sent = lastBody("/workbench/saveMurnActivity");
    EXPECT_EQ(sent["eventType"], "dailyReport");
    EXPECT_EQ(sent["opId"], QString::number(activity.id).toStdString());
    EXPECT_EQ(sent["murnId"], 5);
    EXPECT_EQ(stored->type, models::MurnActivityType::dailyReport);
    EXPECT_EQ(stored->targetMurnId, QStringLiteral("5"));
    EXPECT_EQ(stored->metadata["deviceId"], "d1");
    EXPECT_EQ(stored->metadata["serverId"], QString::number(stored->id).toStdString());
    EXPECT_EQ(runTask(api->saveMurnActivity(*stored))->id, stored->id)
        << "the same operation id answers the first record";

    EXPECT_EQ(runTask(api->queryMurnActivityList(5, 0)).size(), 1);
    EXPECT_TRUE(
        runTask(api->queryMurnActivityList(5, stored->timestamp.toMSecsSinceEpoch())).isEmpty());
}

TEST_F(MurnApiTest, PushesAndPullsDreamRunsInEveryAnswerShape) {
    models::MurnDreamSyncRunEntity run;
    run.id = QStringLiteral("run-1");
    run.resultJson = j(R"({"ok":true})");
    models::MurnDreamSyncPushRequest push{
        userId,       QString(),      QStringLiteral("op-1"), QStringLiteral("account"),
        std::nullopt, {run, run, run}};
    const auto pushed = runTask(api->pushMurnDreamSync(push));
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->runsCount, 3);
    EXPECT_FALSE(lastBody("/workbench/pushMurnDreamSync").contains("murnId"));

    models::MurnDreamSyncPullRequest pull{
        userId, QString(), QStringLiteral("account"), std::nullopt, QString(), 0, 2};
    const auto pulled = runTask(api->pullMurnDreamSync(pull));
    ASSERT_TRUE(pulled);
    ASSERT_EQ(pulled->runs.size(), 2);
    EXPECT_EQ(pulled->runs[0].id, u"run-1");
    EXPECT_EQ(pulled->runs[0].resultJson, j(R"({"ok":true})"));
    EXPECT_GT(pulled->cursor, 0);
    EXPECT_EQ(lastBody("/workbench/pullMurnDreamSync").dump(),
              R"({"userId":)" + std::to_string(userId) +
                  R"(,"deviceId":"","scope":"account","cursor":0,"limit":2})");

    answerWith(QStringLiteral("/workbench/pushMurnDreamSync"), "true");
    EXPECT_EQ(runTask(api->pushMurnDreamSync(push))->runsCount, 3);
    answerWith(QStringLiteral("/workbench/pushMurnDreamSync"), "false");
    EXPECT_EQ(runTask(api->pushMurnDreamSync(push))->runsCount, 0);
    answerWith(QStringLiteral("/workbench/pushMurnDreamSync"), "7");
    EXPECT_EQ(runTask(api->pushMurnDreamSync(push))->runsCount, 7);
    answerWith(QStringLiteral("/workbench/pushMurnDreamSync"), R"({"runs_count":2})");
    EXPECT_EQ(runTask(api->pushMurnDreamSync(push))->runsCount, 2);
    answerWith(QStringLiteral("/workbench/pushMurnDreamSync"), R"("x")");
    EXPECT_FALSE(runTask(api->pushMurnDreamSync(push)));

    answerWith(
        QStringLiteral("/workbench/pullMurnDreamSync"),
        R"([{"id":"r","murn_id":"4","sync_status":"done","result_json":"{\"a\":1}","scope":""},5])");
    const auto snake = runTask(api->pullMurnDreamSync(pull));
    ASSERT_TRUE(snake);
    ASSERT_EQ(snake->runs.size(), 1);
    EXPECT_EQ(snake->runs[0].murnId, 4);
    EXPECT_EQ(snake->runs[0].syncStatus, u"done");
    EXPECT_EQ(snake->runs[0].scope, u"account");
    EXPECT_EQ(snake->runs[0].resultJson, j(R"({"a":1})"));
    EXPECT_EQ(snake->cursor, 0);

    devserver::Fault failure;
    failure.envelopeCode = 500;
    failure.errorMsg = QStringLiteral("梦境同步失败");
    server->injectFault(QStringLiteral("/workbench/pullMurnDreamSync"), failure);
    EXPECT_FALSE(runTask(api->pullMurnDreamSync(pull)));
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("梦境同步失败")));
    push.userId = userId + 1;
    EXPECT_FALSE(runTask(api->pushMurnDreamSync(push))) << "another user's push is refused";
}

TEST_F(MurnApiTest, DataOfTheWrongShapeGivesNoneOrEmptyAndFailuresReachTheCaller) {
    answerWith(QStringLiteral("/workbench/saveMurnMemory"), "[1]");
    EXPECT_FALSE(runTask(api->saveMurnMemory({})));
    answerWith(QStringLiteral("/workbench/queryMurnMemoryList/5"), R"({"a":1})");
    EXPECT_TRUE(runTask(api->queryMurnMemoryList(5)).isEmpty());
    answerWith(QStringLiteral("/workbench/queryMurnProfileList"), R"([{"id":3}, 4, "x"])");
    EXPECT_EQ(runTask(api->queryMurnProfileList(userId)).size(), 1);

    devserver::Fault failure;
    failure.envelopeCode = 500;
    failure.errorMsg = QStringLiteral("保存失败");
    server->injectFault(QStringLiteral("/workbench/saveMurnActivity"), failure);
    EXPECT_THROW(runTask(api->saveMurnActivity(
                     models::MurnActivity(models::MurnActivityType::homeConversation, {}, false))),
                 framework::DriskDioException);
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("保存失败")));
}

}  // namespace
