#include "models/api/task_api.h"

#include <gtest/gtest.h>

#include "models/api/api_test_fixture.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;

class TaskApiTest : public models_test::ApiTest {};

TEST_F(TaskApiTest, ChangesOneTaskByItsPathAndReportsARefusal) {
    login();
    models::TaskApi api(dioClient);
    EXPECT_EQ(runTask(api.changeUserTaskStatus(987654, 2)), 0) << "no such task of the caller";
    ASSERT_EQ(server->requestsTo("/user/changeUserTaskStatus/987654/2").size(), 1);
    EXPECT_EQ(server->requestsTo("/user/changeUserTaskStatus/987654/2").first().method, "PUT");

    server->injectFault("/user/changeUserTaskStatus/987654/3",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":"1"})")});
    failure(api.changeUserTaskStatus(987654, 3));
}

TEST_F(TaskApiTest, TriggersAndTimersOfTheProductLine) {
    login();
    models::TaskApi api(dioClient);
    const QList<models::TaskTrigger> triggers = runTask(api.queryTaskTriggerList());
    ASSERT_EQ(triggers.size(), 3);
    EXPECT_EQ(triggers[0].key, QStringLiteral("a"));
    EXPECT_FALSE(triggers[0].selected);
    const QList<models::TaskTimer> timers = runTask(api.queryTaskTimerList());
    ASSERT_EQ(timers.size(), 2);
    EXPECT_EQ(timers[1].cron, QStringLiteral("0 0 9 ? * MON"));
    EXPECT_EQ(server->requestsTo("/workbench/queryTaskTimerList/1").size(), 1);

    server->injectFault("/workbench/queryTaskTimerList/1",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[]})")});
    EXPECT_TRUE(runTask(api.queryTaskTimerList()).isEmpty());
    server->injectFault("/workbench/queryTaskTriggerList/1",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{}})")});
    failure(api.queryTaskTriggerList());
}

}  // namespace
