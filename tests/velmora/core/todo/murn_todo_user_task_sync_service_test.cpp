#include "velmora/core/todo/murn_todo_user_task_sync_service.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "models/api/user_api.h"
#include "support/auth_store_fixture.h"
#include "support/murn_chat_stand_in.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::MurnTodoUserTaskSyncService;
using velmora::TodoItem;

// The signed-in demo account's real user client against the stand-in.
class MurnTodoSyncTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        userApi = std::make_shared<models::UserApi>(dio);
        service = std::make_unique<MurnTodoUserTaskSyncService>(
            "murn-1", [this] { return fallback; }, 3, std::optional<QString>("s-1"), userApi);
        handle = framework::Application::on(
            framework::EventType::needRefreshTask, [this](const QVariant&) { ++refreshes; }, true);
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::needRefreshTask, handle);
        AuthStoreTest::TearDown();
    }
    static TodoItem item(Json ownerId) {
        TodoItem todo;
        todo.id = "todo-1";
        todo.content = "Call back";
        if (!ownerId.is_null()) todo.metadata = Json{{"ownerId", ownerId}};
        return todo;
    }

    QList<Json> sent() const { return testing_support::murnchat::postedUserTasks(*server); }

    std::shared_ptr<models::UserApi> userApi;
    qint64 fallback = 9;
    std::unique_ptr<MurnTodoUserTaskSyncService> service;
    int refreshes = 0;
    framework::EventBus::Handle handle = 0;
};

TEST_F(MurnTodoSyncTest, TargetsTheOwnerOrFallsBackToTheChatsUser) {
    const std::vector<std::pair<Json, qint64>> cases = {{42, 42}, {42.9, 42}, {"42", 42},  {0, 9},
                                                        {-3, 9},  {"abc", 9}, {nullptr, 9}};
    for (const auto& [owner, expected] : cases)
        EXPECT_EQ(service->resolveTargetUserId(item(owner)), expected) << owner.dump();
}

TEST_F(MurnTodoSyncTest, SendsTheTaskMapAndSignalsTaskListsToReload) {
    TodoItem todo = item(42);
    todo.dueAt = QDateTime::fromMSecsSinceEpoch(1700000000000);
    const velmora::TodoItemSyncResult result = runTask(service->syncTodoItem(todo));
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0].dump(), Json({{"userId", 42},
                                      {"text", "Call back"},
                                      {"description", ""},
                                      {"startTime", 1700000000000},
                                      {"deadlineTime", -1},
                                      {"product", 3},
                                      {"source", "murn"},
                                      {"sourceMurnId", "murn-1"},
                                      {"sourceSessionId", "s-1"},
                                      {"sourceTodoId", "todo-1"}})
                                    .dump());
    ASSERT_GT(result.businessTaskId, 0) << "the id the server gave the task";
    EXPECT_EQ(result.metadata.dump(), Json({{"syncedUserId", 42},
                                            {"syncedProductLine", 3},
                                            {"businessTaskId", result.businessTaskId}})
                                          .dump());
    EXPECT_EQ(refreshes, 1);

    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    runTask(service->syncTodoItem(item(nullptr)));
    EXPECT_GE(sent()[1]["startTime"].get<qint64>(), before) << "no due date: now";
}

TEST_F(MurnTodoSyncTest, FailsWithoutTargetOrServerAndSignalsNothing) {
    fallback = 0;
    try {
        runTask(service->syncTodoItem(item("none")));
        FAIL() << "synced without a target user";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "Bad state: Cannot sync todo without a valid target userId.");
    }
    EXPECT_TRUE(sent().isEmpty());
    testing_support::murnchat::failAddUserTask(*server);
    EXPECT_THROW(runTask(service->syncTodoItem(item(5))), std::exception);
    EXPECT_EQ(refreshes, 0);
}

}  // namespace
