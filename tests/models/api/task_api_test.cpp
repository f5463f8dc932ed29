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

}  // namespace
