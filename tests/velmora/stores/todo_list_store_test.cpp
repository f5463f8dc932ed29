#include "velmora/stores/todo_list_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/run_task.h"
#include "velmora/records/todo_list_exception.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::TodoItem;
using velmora::TodoItemSyncResult;
using velmora::TodoListException;
using velmora::TodoListStore;

class TodoListStoreTest : public ::testing::Test {
protected:
    TodoListStore store;

    TodoItem add(const QString& content, TodoListStore::NewItem details = {}) {
        return runTask(store.addDetailedItem(content, std::move(details)));
    }
    void update(const QString& id, TodoListStore::Update update) {
        runTask(store.updateItemDetails(id, std::move(update)));
    }
    QString failureOf(QCoro::Task<> task) {
        try {
            runTask(std::move(task));
        } catch (const TodoListException& e) {
            return e.textForm();
        }
        return {};
    }
};

TEST_F(TodoListStoreTest, DismissedItemsCountTowardTheLimitAndTheDefaultOrder) {
    const TodoItem first = add("a");
    runTask(store.dismissItem(first.id));
    EXPECT_EQ(add("b").order, 1) << "the dismissed item still counts";
    EXPECT_EQ(store.itemCount(), 1);
    EXPECT_EQ(store.getAllItems().size(), 1);
    for (int i = 2; i < TodoListStore::maxItems; ++i) add(QString::number(i));
    try {
        add("one too many");
        FAIL() << "a full list accepted an item";
    } catch (const TodoListException& e) {
        EXPECT_EQ(e.textForm(), "Exception: Todo list is full (maximum 100 items)");
    }
    EXPECT_EQ(store.items().size(), TodoListStore::maxItems);

    runTask(store.deleteItem(store.items()[5].id));
    EXPECT_EQ(add("again").order, 99) << "orders can repeat after a deletion";
}

TEST_F(TodoListStoreTest, UpdatesReplaceInPlaceAndMoveTheCompletionTime) {
    QSignalSpy replaced(&store, &TodoListStore::itemReplaced);
    QSignalSpy changed(&store, &TodoListStore::itemsChanged);
    add("first");
    const TodoItem item = add("second", {.description = "old", .priority = "high"});
    TodoListStore::Update done;
    done.completed = true;
    done.description = "new";
    done.clearDescription = true;
    update(item.id, done);
    const TodoItem after = store.items()[1];
    EXPECT_EQ(after.id, item.id);
    EXPECT_EQ(after.createdAt, item.createdAt);
    EXPECT_EQ(after.description, std::nullopt) << "the clear flag wins over a new value";
    EXPECT_EQ(after.priority, "high");
    ASSERT_TRUE(after.completedAt);
    EXPECT_EQ(replaced.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(changed.size(), 3);

    TodoListStore::Update reopen;
    reopen.completed = false;
    update(item.id, reopen);
    EXPECT_EQ(store.items()[1].completedAt, std::nullopt);

    EXPECT_EQ(failureOf(store.updateItemDetails("nope", {})),
              "Exception: Todo item not found: nope");
    EXPECT_EQ(failureOf(store.dismissItem("nope")), "Exception: Todo item not found: nope");
    QSignalSpy removed(&store, &TodoListStore::itemsRemoved);
    runTask(store.deleteItem("nope"));
    EXPECT_EQ(removed.size(), 0);
}

TEST_F(TodoListStoreTest, ClearCompletedRemovesDismissedCompletedItemsToo) {
    const TodoItem a = add("a");
    const TodoItem b = add("b");
    add("c");
    TodoListStore::Update done;
    done.completed = true;
    update(a.id, done);
    update(b.id, done);
    runTask(store.dismissItem(b.id));
    EXPECT_EQ(store.completedItems().size(), 1);
    QSignalSpy removed(&store, &TodoListStore::itemsRemoved);
    runTask(store.clearCompleted());
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.first().at(0).value<QList<int>>(), (QList<int>{0, 1}));
    ASSERT_EQ(store.items().size(), 1);
    EXPECT_EQ(store.items()[0].content, "c");

    QSignalSpy reset(&store, &TodoListStore::itemsReset);
    runTask(store.clear());
    EXPECT_EQ(reset.size(), 1);
    EXPECT_TRUE(store.items().isEmpty());
}

TEST_F(TodoListStoreTest, FormatsTheVisibleItemsByOrder) {
    EXPECT_EQ(store.formatItems(), "No todo items.");
    const TodoItem hidden = add("hidden");
    runTask(store.dismissItem(hidden.id));
    EXPECT_EQ(store.formatItems(), "No todo items.");

    const TodoItem late = add("late", {.description = "  spaced  ", .order = 9});
    add("blank", {.description = "   ", .order = 1});
    const TodoItem due =
        add("due", {.dueAt = QDateTime(QDate(2024, 5, 1), QTime(9, 30, 0, 5)), .order = 2});
    TodoListStore::Update done;
    done.completed = true;
    update(due.id, done);
    const QString completedAt =
        velmora::todoIsoDateTime(*store.items()[3].completedAt).replace('T', ' ');
    EXPECT_EQ(store.formatItems(),
              "Todo List (3 items):\n\n"
              "[ ]   blank\n\n"
              "[x] ✓ due\n"
              "    Due: 2024-05-01T09:30:00.005\n"
              "    Completed: " +
                  completedAt +
                  "\n\n"
                  "[ ]   late\n"
                  "      spaced");
    EXPECT_EQ(store.formatItems(false),
              "Todo List (2 items):\n\n[ ]   blank\n\n[ ]   late\n      spaced");
    update(late.id, done);
    TodoListStore::Update closeBlank = done;
    update(store.items()[2].id, closeBlank);
    EXPECT_EQ(store.formatItems(false), "No todo items.");
}

TEST_F(TodoListStoreTest, JsonKeepsItsKeyOrderAndLeavesOutAbsentFields) {
    const TodoItem plain = add("plain");
    const Json plainJson = plain.toJson();
    Json keys = Json::array();
    for (const auto& [key, value] : plainJson.items()) keys.push_back(key);
    EXPECT_EQ(keys, Json({"id", "content", "completed", "order", "createdAt", "status"}));
    EXPECT_EQ(plain.id.size(), 36);

    TodoItem full =
        plain.copyWith({.description = "d",
                        .completedAt = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC),
                        .dueAt = QDateTime(QDate(2024, 1, 3), QTime(0, 0)),
                        .priority = "p",
                        .metadata = Json{{"k", 1}}});
    const Json json = full.toJson();
    keys = Json::array();
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, Json({"id", "content", "description", "completed", "order", "createdAt",
                          "completedAt", "dueAt", "status", "priority", "metadata"}));
    EXPECT_EQ(json["completedAt"], "2024-01-02T03:04:05.000Z");
    EXPECT_EQ(json["dueAt"], "2024-01-03T00:00:00.000");
    EXPECT_EQ(full.toString(), "[ ] plain");
}

TEST_F(TodoListStoreTest, ConfirmationWithoutAHandlerIsLocal) {
    const TodoItem item = add("a", {.metadata = Json{{"source", "tool"}}});
    runTask(store.confirmItem(item.id));
    EXPECT_EQ(store.items()[0].status, "confirmed");
    EXPECT_EQ(store.items()[0].metadata, (Json{{"source", "tool"}, {"syncState", "local_only"}}));
    EXPECT_EQ(failureOf(store.confirmItem("x")), "Exception: Todo item not found: x");
}

TEST_F(TodoListStoreTest, ASyncRecordsItsOutcomeAndAFailureCanBeRetried) {
    const TodoItem item = add("a", {.metadata = Json{{"ownerId", 7}}});
    QStringList seenStatus;
    bool fail = true;
    store.syncHandler = [&](TodoItem seen) -> QCoro::Task<TodoItemSyncResult> {
        seenStatus.append(seen.status);
        if (fail) throw std::runtime_error("server down");
        co_return TodoItemSyncResult{42, Json{{"syncedUserId", 7}}};
    };
    runTask(store.confirmItem(item.id));
    EXPECT_EQ(store.items()[0].status, "syncFailed");
    EXPECT_EQ(store.items()[0].metadata,
              (Json{{"ownerId", 7}, {"syncState", "failed"}, {"syncError", "server down"}}));
    EXPECT_EQ(store.draftCount(), 1);

    fail = false;
    runTask(store.confirmAllDrafts());
    EXPECT_EQ(seenStatus, (QStringList{"syncing", "syncing"}));
    EXPECT_EQ(store.items()[0].status, "confirmed");
    EXPECT_EQ(store.items()[0].metadata["syncState"], "synced");
    EXPECT_EQ(store.items()[0].metadata["businessTaskId"], 42);
    EXPECT_EQ(store.items()[0].metadata["syncedUserId"], 7);
    EXPECT_EQ(store.draftCount(), 0);
}

TEST_F(TodoListStoreTest, AnItemDeletedDuringItsSyncFailsTheConfirmation) {
    const TodoItem item = add("a");
    store.syncHandler = [&](TodoItem seen) -> QCoro::Task<TodoItemSyncResult> {
        QCoro::Task<> removal = store.deleteItem(seen.id);
        co_await std::move(removal);
        co_return TodoItemSyncResult{1, Json::object()};
    };
    EXPECT_EQ(failureOf(store.confirmItem(item.id)), "Exception: Todo item not found: " + item.id);
}

TEST_F(TodoListStoreTest, AnItemIgnoredDuringItsSyncStaysIgnoredWhateverTheOutcome) {
    for (const bool fail : {false, true}) {
        const TodoItem item = add("a");
        store.syncHandler = [&](TodoItem seen) -> QCoro::Task<TodoItemSyncResult> {
            QCoro::Task<> dismissal = store.dismissItem(seen.id);
            co_await std::move(dismissal);
            if (fail) throw std::runtime_error("server down");
            co_return TodoItemSyncResult{9, Json::object()};
        };
        runTask(store.confirmItem(item.id));
        const TodoItem& after = store.items().last();
        EXPECT_EQ(after.status, "dismissed") << fail;
        EXPECT_EQ(after.metadata["syncState"], fail ? "failed" : "synced");
        EXPECT_TRUE(store.visibleItems().isEmpty());
    }
}

}  // namespace
