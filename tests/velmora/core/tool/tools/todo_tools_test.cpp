#include <gtest/gtest.h>

#include "support/run_task.h"
#include "velmora/core/tool/tools/todo_read_tool.h"
#include "velmora/core/tool/tools/todo_write_tool.h"
#include "velmora/stores/todo_list_store.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::TodoListStore;
using velmora::ToolExecutionResult;

class TodoToolsTest : public ::testing::Test {
protected:
    std::shared_ptr<TodoListStore> store = std::make_shared<TodoListStore>();
    velmora::TodoReadTool read{store};
    velmora::TodoWriteTool write{store};

    ToolExecutionResult writeCall(Json params) {
        return runTask(write.execute(std::move(params), {}));
    }
    ToolExecutionResult readCall(Json params) {
        return runTask(read.execute(std::move(params), {}));
    }
    QString addOne(const QString& content, Json extra = Json::object()) {
        Json params = {{"action", "add"}, {"content", content}};
        for (const auto& [key, value] : extra.items()) params[key] = value;
        return QString::fromStdString(writeCall(params).metadata().extra["id"].get<std::string>());
    }
};

TEST_F(TodoToolsTest, ValidationFollowsTheSingleOperationRule) {
    const std::vector<std::pair<Json, bool>> cases = {
        {Json::object(), false},
        {{{"action", "add"}, {"content", "  "}}, false},
        {{{"action", "add"}, {"content", "x"}}, true},
        {{{"action", "update"}}, false},
        {{{"action", "delete"}, {"id", "a"}, {"completed", "yes"}}, false},
        {{{"action", "add"}, {"content", "x"}, {"order", 2.5}, {"ownerId", 3}}, true},
        {{{"action", "add"}, {"content", "x"}, {"dueAt", "tomorrow"}}, false},
        {{{"action", "add"}, {"content", "x"}, {"dueAt", "2024-05-01 09:00"}}, true},
        {{{"action", "dance"}}, false},
        {{{"operations", Json::array()}, {"action", "clear"}}, false},
        {{{"operations", {{{"action", "clear"}}, {{"action", "update"}}}}}, false},
        {{{"operations", {{{"action", "clear"}}}}, {"action", "dance"}}, true},
    };
    for (const auto& [params, valid] : cases)
        EXPECT_EQ(write.validateParameters(params), valid) << params.dump();
    EXPECT_THROW(write.validateParameters(Json{{"action", 3}}), framework::JsonTypeError);

    EXPECT_FALSE(read.validateParameters(Json{{"includeCompleted", nullptr}}));
    EXPECT_FALSE(read.validateParameters(Json{{"format", "xml"}}));
    EXPECT_TRUE(read.validateParameters(Json{{"format", "json"}, {"includeCompleted", false}}));
}

TEST_F(TodoToolsTest, AddsDraftsWithTheirItemMetadata) {
    const ToolExecutionResult added = writeCall({{"action", "add"},
                                                 {"content", " Call "},
                                                 {"order", 2.9},
                                                 {"ownerId", "17"},
                                                 {"ownerType", "  doctorSelf "},
                                                 {"clientRequestId", "r-1"}});
    EXPECT_EQ(added.title(), "Todo Item Added");
    EXPECT_EQ(added.output(), "Added todo item:\n\n[ ]  Call ");
    EXPECT_EQ(added.metadata().extra["requiresUserConfirmation"], true);
    EXPECT_EQ(added.metadata().extra["syncState"], "draft");
    const velmora::TodoItem item = store->items().first();
    EXPECT_EQ(item.order, 2);
    EXPECT_EQ(item.status, "draft");
    EXPECT_EQ(item.metadata.dump(), Json({{"source", "todowrite"},
                                          {"ownerId", 17},
                                          {"ownerType", "doctorSelf"},
                                          {"clientRequestId", "r-1"}})
                                        .dump());
    EXPECT_EQ(added.metadata().extra["createdDraftIds"], Json::array({item.id.toStdString()}));
}

TEST_F(TodoToolsTest, UpdatesAndDeletesOnlyVisibleItems) {
    const QString id = addOne("a");
    EXPECT_EQ(writeCall({{"action", "update"}, {"id", id}, {"completed", true}}).output(),
              "Updated todo item:\n\n[x] a");
    EXPECT_EQ(writeCall({{"action", "delete"}, {"id", "ghost"}}).output(),
              "Failed to write todo list: Exception: Todo item not found: ghost");
    runTask(store->dismissItem(id));
    const ToolExecutionResult hidden =
        writeCall({{"action", "update"}, {"id", id}, {"content", "b"}});
    EXPECT_EQ(hidden.title(), "TodoWrite Failed");
    EXPECT_EQ(hidden.output(), "Failed to write todo list: Exception: Todo item not found: " + id);
    EXPECT_EQ(store->items().first().content, "a") << "a dismissed item is not changed";
    EXPECT_FALSE(hidden.isError()) << "todo failures are plain results";
}

TEST_F(TodoToolsTest, ABatchRecordsEachOperationAndGoesOn) {
    for (int i = 0; i < TodoListStore::maxItems - 1; ++i) addOne(QString::number(i));
    const ToolExecutionResult batch = writeCall({{"operations",
                                                  {{{"action", "add"}, {"content", "last"}},
                                                   {{"action", "add"}, {"content", "too many"}},
                                                   {{"action", "dance"}},
                                                   {{"action", "delete"}, {"id", "ghost"}},
                                                   {{"action", "clear"}}}}});
    EXPECT_EQ(batch.title(), "Todo Batch Updated");
    EXPECT_EQ(batch.output(), "Todo batch completed: 2 succeeded, 3 failed.\n\nNo todo items.");
    const Json& results = batch.metadata().extra["results"];
    EXPECT_EQ(results[1]["error"], "Exception: Todo list is full (maximum 100 items)");
    EXPECT_EQ(results[2]["error"], "Exception: Unsupported batch action: dance");
    EXPECT_EQ(results[3]["error"], "Exception: Todo item not found: ghost");
    EXPECT_EQ(results[4]["clearedCount"], 100);
    EXPECT_EQ(batch.metadata().extra["operationMode"], "batch");
}

TEST_F(TodoToolsTest, ReadsTextOrValidJson) {
    ToolExecutionResult empty = readCall(Json::object());
    EXPECT_EQ(empty.title(), "Todo List (0 items)");
    EXPECT_EQ(empty.output(), "No todo items.");

    addOne("second", {{"order", 5}});
    const QString first = addOne("line\x01\"quoted\"\n", {{"order", 1}});
    writeCall({{"action", "update"}, {"id", first}, {"completed", true}});
    const ToolExecutionResult pending = readCall({{"includeCompleted", false}});
    EXPECT_EQ(pending.title(), "Todo List (1 items)");
    EXPECT_EQ(pending.metadata().extra["completed_count"], 1);

    const ToolExecutionResult json = readCall({{"format", "json"}});
    const Json parsed = Json::parse(json.output().toStdString());
    EXPECT_EQ(parsed["item_count"], 2);
    ASSERT_EQ(parsed["items"].size(), 2u);
    EXPECT_EQ(parsed["items"][0]["content"], "line\x01\"quoted\"\n") << "sorted by order";
    EXPECT_EQ(parsed["items"][1]["metadata"]["source"], "todowrite");
    EXPECT_TRUE(json.output().contains("\n    },\n    {\n"));
    EXPECT_TRUE(json.output().endsWith("\n    }\n  ]\n}\n"));
}

}  // namespace
