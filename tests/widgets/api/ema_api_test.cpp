#include "widgets/api/ema_api.h"

#include <gtest/gtest.h>

#include "framework/data/network/drisk_dio_exception.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

class EmaApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<widgets::EmaApi>(dioClient);
    }
    QString lastBody(const QString& path) const {
        return framework::json::dump(server->requestsTo(path).last().body);
    }
    std::shared_ptr<widgets::EmaApi> api;
};

TEST_F(EmaApiTest, SendsEachTaskKindWithItsFixedKeysInOrder) {
    EXPECT_EQ(runTask(api->distributeSubjectTask(5, 7, 30, 2, 11, 4, 2, 600000, 1, "0W")), "1");
    EXPECT_EQ(lastBody("/workbench/distributeSubjectTask"),
              R"({"subjectId":5,"groupId":7,"jsonId":30,"flowType":2,"parentId":11,"nodeId":4,)"
              R"("taskExecuteType":2,"aliveTime":600000,"pushWithMsg":1,"phase":"0W"})");

    EXPECT_EQ(runTask(api->distributeUserGroupTask(7, 30, 2, 12, 9, 1, 0, 0)), "3");
    EXPECT_EQ(lastBody("/workbench/distributeUserGroupTask"),
              R"({"groupId":7,"jsonId":30,"flowType":2,"parentId":12,"nodeId":9,)"
              R"("taskExecuteType":1,"aliveTime":0,"pushWithMsg":0,"productLine":1,)"
              R"("taskCanRepeat":1})");

    EXPECT_EQ(runTask(api->distributeUserSingleTask(5, 6, 7, 30, 2, 1)), "1");
    EXPECT_EQ(lastBody("/workbench/distributeSingleTask"),
              R"({"userId":5,"twinId":6,"groupId":7,"jsonId":30,"flowType":2,"parentId":-1,)"
              R"("nodeId":-1,"taskExecuteType":1,"aliveTime":0,"pushWithMsg":1,"productLine":1})");
}

TEST_F(EmaApiTest, ARepliedDataThatIsNoTextFailsTheIssue) {
    server->injectFault("/workbench/distributeSingleTask",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":7})")});
    EXPECT_THROW(runTask(api->distributeUserSingleTask(5, 6, 7, 30, 2, 0)),
                 framework::JsonTypeError);
    server->injectFault("/workbench/distributeSingleTask", {.nullData = true});
    EXPECT_ANY_THROW(runTask(api->distributeUserSingleTask(5, 6, 7, 30, 2, 0)));
    server->injectFault("/workbench/distributeUserGroupTask", {.envelopeCode = 500});
    EXPECT_THROW(runTask(api->distributeUserGroupTask(7, 30, 2, 12, 9, 1, 0, 0)),
                 framework::DriskDioException);
}

TEST_F(EmaApiTest, OnlyThoseWhoWorkOnTheProjectIssueToAWholeGroup) {
    server->database().addAccount(QStringLiteral("13700000009"), QStringLiteral("other123456"), 1,
                                  200, QStringLiteral("外人"));
    loginAs(QStringLiteral("13700000009"), QStringLiteral("other123456"));
    try {
        runTask(api->distributeUserGroupTask(7, 30, 2, 12, 9, 1, 0, 0));
        ADD_FAILURE() << "a stranger issued to the group";
    } catch (const framework::DriskDioException& refused) {
        EXPECT_EQ(refused.message(), QStringLiteral("分组不存在"));
    }
    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    EXPECT_EQ(runTask(api->distributeUserGroupTask(7, 30, 2, 12, 9, 1, 0, 0)), "3");
}

}  // namespace
