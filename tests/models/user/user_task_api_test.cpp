#include "models/user/user_task_api.h"

#include <gtest/gtest.h>

#include "support/auth_store_fixture.h"
#include "support/murn_chat_stand_in.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using testing_support::runTask;

// The user-task client of a signed-in demo account against the stand-in.
class UserTaskApiTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        api = std::make_shared<models::UserTaskApi>(dio);
    }
    Json task() const {
        return Json{{"userId", store->userId()},  {"text", "复查血压"},  {"description", ""},
                    {"startTime", 1800000000000}, {"deadlineTime", -1},  {"product", 1},
                    {"source", "murn"},           {"sourceTodoId", "t1"}};
    }
    std::shared_ptr<models::UserTaskApi> api;
};

TEST_F(UserTaskApiTest, PostsTheTaskAndReadsTheCreatedOne) {
    const framework::UserTask created = runTask(api->addUserTask(task()));
    EXPECT_GT(created.id, 0);
    EXPECT_EQ(created.text, QStringLiteral("复查血压"));
    EXPECT_EQ(created.productLine, 1);
    EXPECT_EQ(created.startTime, 1800000000000);
    const QList<Json> posted = testing_support::murnchat::postedUserTasks(*server);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0], task());
}

TEST_F(UserTaskApiTest, AFailedCreationThrows) {
    testing_support::murnchat::failAddUserTask(*server);
    EXPECT_THROW(runTask(api->addUserTask(task())), std::exception);
}

}  // namespace
