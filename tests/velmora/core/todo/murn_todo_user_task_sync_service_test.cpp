#include "velmora/core/todo/murn_todo_user_task_sync_service.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "models/user/user_api.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::MurnTodoUserTaskSyncService;
using velmora::TodoItem;

// Records every task map and answers the next id, or fails when told to.
class FakeUserApi : public models::UserApi {
public:
    QCoro::Task<framework::UserTask> addUserTask(Json task) override {
        sent.push_back(task);
        if (fail) throw std::runtime_error("server refused");
        framework::UserTask created;
        created.id = nextId++;
        co_return created;
    }
    QCoro::Task<QList<models::QuizExplainItemData>> settle(
        models::QuizResultMap, QList<models::engine::ChatNodeInfo>) override {
        co_return {};
    }
    std::vector<Json> sent;
    bool fail = false;
    qint64 nextId = 500;
};

class MurnTodoSyncTest : public ::testing::Test {
protected:
    MurnTodoSyncTest() {
        handle = framework::Application::on(
            framework::EventType::needRefreshTask, [this](const QVariant&) { ++refreshes; }, true);
    }
    ~MurnTodoSyncTest() override {
        framework::Application::off(framework::EventType::needRefreshTask, handle);
    }
    static TodoItem item(Json ownerId) {
        TodoItem todo;
        todo.id = "todo-1";
        todo.content = "Call back";
        if (!ownerId.is_null()) todo.metadata = Json{{"ownerId", ownerId}};
        return todo;
    }

    std::shared_ptr<FakeUserApi> api = std::make_shared<FakeUserApi>();
    qint64 fallback = 9;
    MurnTodoUserTaskSyncService service{"murn-1", [this] { return fallback; }, 3,
                                        std::optional<QString>("s-1"), api};
    int refreshes = 0;
    framework::EventBus::Handle handle = 0;
};

TEST_F(MurnTodoSyncTest, TargetsTheOwnerOrFallsBackToTheChatsUser) {
    const std::vector<std::pair<Json, qint64>> cases = {{42, 42}, {42.9, 42}, {"42", 42},  {0, 9},
                                                        {-3, 9},  {"abc", 9}, {nullptr, 9}};
    for (const auto& [owner, expected] : cases)
        EXPECT_EQ(service.resolveTargetUserId(item(owner)), expected) << owner.dump();
}

TEST_F(MurnTodoSyncTest, SendsTheTaskMapAndSignalsTaskListsToReload) {
    TodoItem todo = item(42);
    todo.dueAt = QDateTime::fromMSecsSinceEpoch(1700000000000);
    const velmora::TodoItemSyncResult result = runTask(service.syncTodoItem(todo));
    ASSERT_EQ(api->sent.size(), 1u);
    EXPECT_EQ(api->sent[0].dump(), Json({{"userId", 42},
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
    EXPECT_EQ(result.businessTaskId, 500);
    EXPECT_EQ(
        result.metadata.dump(),
        Json({{"syncedUserId", 42}, {"syncedProductLine", 3}, {"businessTaskId", 500}}).dump());
    EXPECT_EQ(refreshes, 1);

    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    runTask(service.syncTodoItem(item(nullptr)));
    EXPECT_GE(api->sent[1]["startTime"].get<qint64>(), before) << "no due date: now";
}

TEST_F(MurnTodoSyncTest, FailsWithoutTargetOrServerAndSignalsNothing) {
    fallback = 0;
    try {
        runTask(service.syncTodoItem(item("none")));
        FAIL() << "synced without a target user";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "Bad state: Cannot sync todo without a valid target userId.");
    }
    EXPECT_TRUE(api->sent.empty());
    api->fail = true;
    EXPECT_THROW(runTask(service.syncTodoItem(item(5))), std::runtime_error);
    EXPECT_EQ(refreshes, 0);
}

}  // namespace
