#include "widgets/api/permission_api.h"

#include <gtest/gtest.h>

#include "framework/data/network/drisk_dio_exception.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::runTask;

const QString kPermissionApp = QStringLiteral("morvanet_research_desktop");

class PermissionApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        loginAs(server->settings().adminPhone, server->settings().adminPassword);
        api = std::make_shared<widgets::PermissionApi>(dioClient);
    }
    QString lastBody(const QString& path) const {
        return framework::json::dump(server->requestsTo(path).last().body);
    }
    qint64 seededId(int i) const {
        return server->database()
            .accountByPhone(QStringLiteral("136000000%1").arg(i, 2, 10, QLatin1Char('0')))
            ->id;
    }
    int reports() const {
        const QString& logs = appStore->logs();
        return int(logs.count(QStringLiteral("] ----- \n DioError")) +
                   logs.count(QStringLiteral("] ----- \n TypeError: ")));
    }
    std::shared_ptr<widgets::PermissionApi> api;
};

TEST_F(PermissionApiTest, PagesAlwaysAskForTwelveExperts) {
    const auto first = runTask(api->queryExpertPage(1, "", "demo", "ASC", "createTime", {100, 0}));
    EXPECT_EQ(lastBody("/workbench/queryAllUserPage"),
              R"({"keyword":"","merchant":"demo","userType":100,"order":"ASC",)"
              R"("sort":"createTime","current":1,"size":12,"userTypes":[100,0]})");
    ASSERT_EQ(first.result->size(), 12);
    EXPECT_GE(first.total(), 30);
    for (const auto& user : *first.result) EXPECT_FALSE(user.token.has_value());
    EXPECT_LT(*first.result->first().createTime, *first.result->last().createTime);

    const auto hits = runTask(api->queryExpertPage(1, "专家1", "demo", "DESC", "status", {100, 0}));
    EXPECT_EQ(hits.total(), 10) << "专家10 to 专家19";
}

TEST_F(PermissionApiTest, PathArgumentsAreSegmentsAndModulesKeepTheirShape) {
    const qint64 id = seededId(5);
    EXPECT_EQ(runTask(api->queryExpertInfo(id)).userId, id);
    EXPECT_EQ(server->requestsTo("/user/queryExpertInfo/" + QString::number(id)).size(), 1);

    const auto modules = runTask(api->queryAppUserPermission(kPermissionApp, 100));
    ASSERT_EQ(modules.size(), 3);
    EXPECT_EQ(modules[0].functions->size(), 2);
    EXPECT_FALSE(modules[2].functions.has_value()) << "a module without functions";
    EXPECT_EQ(server->requestsTo("/workbench/queryAppPermission/" + kPermissionApp + "/100").size(),
              1);
    // A code with a slash stays one segment: the stand-in sees three segments' worth of text
    // in the first and refuses the unknown app.
    EXPECT_THROW(runTask(api->queryAppUserPermission("x/0", 100)), framework::DriskDioException);

    const auto apps = runTask(api->queryAppPermissions("demo"));
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps[0].first, kPermissionApp) << "the reply's key order";
    EXPECT_EQ(apps[1].first, "morvanet_clinical_desktop");
}

TEST_F(PermissionApiTest, GrantsAreStoredWholeAndBadRepliesAreReportedOnce) {
    const qint64 empty = seededId(1);
    EXPECT_EQ(runTask(api->queryUserAppPermissions(empty, kPermissionApp)).permission, "");
    EXPECT_EQ(lastBody("/workbench/queryUserAppPermissions"),
              QStringLiteral(R"({"id":%1,"appCode":"%2"})").arg(empty).arg(kPermissionApp));

    const QString tree = R"([{"isModule":true,"text":"数据看板","code":"dashboard","funType":0,)"
                         R"("description":null,"children":[],"checked":true}])";
    EXPECT_EQ(runTask(api->updateUserPermission(empty, kPermissionApp, tree)).permission, tree);
    EXPECT_EQ(runTask(api->queryUserAppPermissions(empty, kPermissionApp)).permission, tree);

    for (const int seed : {3, 6}) {  // data an array; no grant stored (data null)
        const int before = reports();
        EXPECT_ANY_THROW(runTask(api->queryUserAppPermissions(seededId(seed), kPermissionApp)));
        EXPECT_EQ(reports(), before + 1) << seed;
    }
    EXPECT_THROW(runTask(api->updateUserPermission(seededId(4), kPermissionApp, tree)),
                 framework::DriskDioException);
}

TEST_F(PermissionApiTest, AccountEditsAreSentAsGivenAndGuardTheSuperAdministrator) {
    const qint64 id = seededId(5);
    const QString text =
        QStringLiteral(R"({"userId":%1,"merchant":"demo","nickName":"改名","type":100,)"
                       R"("status":1,"password":""})")
            .arg(id);
    EXPECT_EQ(runTask(api->updateUserInfo(text)).nickName, "改名");
    EXPECT_EQ(lastBody("/workbench/updateUserInfo"), text);
    EXPECT_TRUE(server->database().passwordMatches(id, "pw5")) << "an empty password is unchanged";

    const QString super = QStringLiteral(R"({"userId":%1,"merchant":"demo","nickName":"x",)"
                                         R"("type":1000,"status":2})")
                              .arg(seededId(29));
    EXPECT_THROW(runTask(api->updateUserInfo(super)), framework::DriskDioException);
}

TEST_F(PermissionApiTest, ImportsAnswerDuplicatesAndRefuseSuperAdministrators) {
    const Json created = runTask(api->importUser(std::nullopt, 1, "新人", "13700000001",
                                                 "samplepw907", "S1", 100, "心理科"));
    EXPECT_EQ(lastBody("/workbench/importUser"),
              R"({"phone":"13700000001","pwd":"samplepw907","nickName":"新人","age":null,)"
              R"("gender":1,"workUnit":"心理科","userType":100,"channel":"default",)"
              R"("unionId":"S1"})");
    EXPECT_EQ(created["importStatus"], 1);
    const Json again =
        runTask(api->importUser(30, 1, "新人", "13700000001", "samplepw907", "S1", 100, ""));
    EXPECT_EQ(again["importStatus"], 0);
    EXPECT_EQ(again["msg"], "手机号已存在");
    EXPECT_THROW(
        runTask(api->importUser(30, 1, "超管", "13700000002", "samplepw907", "S2", 1000, "")),
        framework::DriskDioException);
}

}  // namespace
