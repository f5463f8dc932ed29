#include "client/data/task_board_api.h"

#include <gtest/gtest.h>

#include "framework/data/network/drisk_dio_exception.h"
#include "models/api/api_test_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

class TaskBoardApiTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        login();
        api = std::make_shared<client::TaskBoardApi>(dioClient);
    }

    std::shared_ptr<client::TaskBoardApi> api;
};

TEST_F(TaskBoardApiTest, ListsAGroupsEntriesAndDeletesOne) {
    // The five entries of the task group come first; the review's tasks of the group follow.
    const auto boards = runTask(api->queryGroupTaskBoards(7));
    ASSERT_GE(boards.size(), 5);
    EXPECT_EQ(boards[4].name, QStringLiteral("入组访谈"));
    EXPECT_EQ(lastBodyText("/workbench/queryGroupTaskBoard"), R"({"groupId":7})");
    EXPECT_FALSE(boards.first().description.has_value());
    EXPECT_TRUE(runTask(api->queryGroupTaskBoards(8)).isEmpty());

    EXPECT_EQ(runTask(api->deleteTaskBoard(boards.first().id)), 1);
    EXPECT_EQ(lastBodyText("/workbench/deleteTaskBoard"),
              QStringLiteral(R"({"id":%1})").arg(boards.first().id));
    EXPECT_EQ(runTask(api->queryGroupTaskBoards(7)).size(), boards.size() - 1);
}

TEST_F(TaskBoardApiTest, FailuresReachTheCaller) {
    failure(api->deleteTaskBoard(12345));
    server->injectFault("/workbench/queryGroupTaskBoard",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[{"id":1}]})")});
    failure(api->queryGroupTaskBoards(7));
}

}  // namespace
