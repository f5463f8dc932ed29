#include "velmora/core/tool/tools/todo_write_tool.h"

#include "framework/utils/date_utils.h"
#include "velmora/core/tool/todo_list.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/utils/loose_int.h"
#include "velmora/records/todo_list_exception.h"

namespace velmora {

namespace {

const QStringList& todoActions() {
    static const QStringList actions = {QStringLiteral("add"), QStringLiteral("update"),
                                        QStringLiteral("delete"), QStringLiteral("clear"),
                                        QStringLiteral("clear_completed")};
    return actions;
}

QString valueText(const Json& value) {
    return value.is_string() ? framework::json::utf8Text(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

std::optional<QString> optionalText(const Json& params, const char* key) {
    if (!params.contains(key) || params[key].is_null()) return std::nullopt;
    const QString text = valueText(params[key]).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

std::optional<QDateTime> optionalDateTime(const Json& params, const char* key) {
    const std::optional<QString> text = optionalText(params, key);
    if (!text) return std::nullopt;
    try {
        const QDateTime time = framework::parseIsoDateTime(*text);
        return time.isValid() ? std::optional(time) : std::nullopt;
    } catch (const framework::DateFormatError&) {
        return std::nullopt;
    }
}

std::optional<int> optionalInt(const Json& params, const char* key) {
    if (!params.contains(key)) return std::nullopt;
    const std::optional<qint64> value = parseLooseInt(params[key]);
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

bool isBlank(const Json& params, const char* key) {
    return !params.contains(key) || params[key].is_null() ||
           valueText(params[key]).trimmed().isEmpty();
}

bool validSingleOperation(const Json& op) {
    if (!op.contains("action")) return false;
    const QString action = framework::json::toString(op["action"], "action");
    if (!todoActions().contains(action)) return false;
    if (action == QLatin1String("add") && isBlank(op, "content")) return false;
    if ((action == QLatin1String("update") || action == QLatin1String("delete")) &&
        isBlank(op, "id"))
        return false;
    if (op.contains("completed") && !op["completed"].is_boolean()) return false;
    if (op.contains("order") && !op["order"].is_number()) return false;
    if (op.contains("ownerId") && !op["ownerId"].is_number()) return false;
    if (op.contains("dueAt") && !op["dueAt"].is_null()) {
        if (!op["dueAt"].is_string()) return false;
        if (!isBlank(op, "dueAt") && !optionalDateTime(op, "dueAt")) return false;
    }
    return true;
}

Json idList(const QStringList& ids) {
    Json list = Json::array();
    for (const QString& id : ids) list.push_back(id);
    return list;
}

ToolMetadata todoMetadata(const char* mode, const QStringList& created, const QStringList& updated,
                          const QStringList& deleted, const Json& own) {
    ToolMetadata metadata;
    metadata.extra = Json{{"kind", "todo"},
                          {"tool", "todowrite"},
                          {"operationMode", mode},
                          {"requiresUserConfirmation", true},
                          {"createdDraftIds", idList(created)},
                          {"updatedTodoIds", idList(updated)},
                          {"deletedTodoIds", idList(deleted)},
                          {"syncState", "draft"}};
    for (const auto& [key, value] : own.items()) metadata.extra[key] = value;
    return metadata;
}

Json optionalJson(const std::optional<QString>& text) { return text ? Json(*text) : Json(nullptr); }

Json dueJson(const std::optional<QDateTime>& time) {
    return time ? Json(todoIsoDateTime(*time)) : Json(nullptr);
}

// The fields of an add, with the item metadata the tools record.
std::pair<QString, TodoList::NewItem> newItemFrom(const Json& params,
                                                  std::optional<int> batchIndex) {
    TodoList::NewItem details;
    details.description = optionalText(params, "description");
    details.dueAt = optionalDateTime(params, "dueAt");
    details.order = optionalInt(params, "order");
    details.priority = optionalText(params, "priority");
    Json metadata = Json{{"source", "todowrite"}};
    if (batchIndex) metadata["batchIndex"] = *batchIndex;
    if (params.contains("ownerId"))
        if (const std::optional<qint64> owner = parseLooseInt(params["ownerId"]))
            metadata["ownerId"] = *owner;
    if (const std::optional<QString> ownerType = optionalText(params, "ownerType"))
        metadata["ownerType"] = *ownerType;
    if (params.contains("clientRequestId") && !params["clientRequestId"].is_null())
        metadata["clientRequestId"] = params["clientRequestId"];
    details.metadata = metadata;
    return {framework::json::toString(params.value("content", Json("")), "content"), details};
}

TodoList::Update updateFrom(const Json& params) {
    TodoList::Update update;
    if (params.contains("content") && !params["content"].is_null())
        update.content = framework::json::toString(params["content"], "content");
    update.description = optionalText(params, "description");
    update.completed = framework::json::optBool(params, "completed");
    update.order = optionalInt(params, "order");
    update.dueAt = optionalDateTime(params, "dueAt");
    update.priority = optionalText(params, "priority");
    return update;
}

// Dismissed items count as absent: the model cannot change what the user hid.
TodoItem requireVisible(const TodoList& store, const QString& id) {
    for (const TodoItem& item : store.getAllItems())
        if (item.id == id) return item;
    throw TodoListException(QStringLiteral("Todo item not found: ") + id);
}

QString idOf(const Json& params) {
    return framework::json::toString(params.value("id", Json(nullptr)), "id").trimmed();
}

ToolExecutionResult writeFailed(const QString& error) {
    qCCritical(lcVelmoraTool).noquote() << "❌ TodoWrite failed: " + error;
    ToolMetadata metadata;
    metadata.extra = Json{{"error", error}};
    return ToolExecutionResult(QStringLiteral("TodoWrite Failed"),
                               QStringLiteral("Failed to write todo list: ") + error, metadata);
}

}  // namespace

TodoWriteTool::TodoWriteTool(std::shared_ptr<TodoList> store) : _store(std::move(store)) {}

QString TodoWriteTool::id() const { return QStringLiteral("todowrite"); }

QString TodoWriteTool::description() const {
    return QStringLiteral(
        "Write, update, or delete todo items. Use this to add new tasks, mark tasks as "
        "completed, or remove tasks from the todo list. Supports a single action or a batch "
        "\"operations\" array for multiple todo changes. New items are created as reviewable "
        "drafts in the chat UI by default. Actions: add, update, delete, clear, "
        "clear_completed. For \"update\", specify the item ID and optional content/completed "
        "status. For \"delete\", specify the item ID. For \"clear\", all items are removed. For "
        "\"clear_completed\", only completed items are removed.");
}

Json TodoWriteTool::inputSchema() const {
    const Json actions = {"add", "update", "delete", "clear", "clear_completed"};
    const Json priorities = {"low", "normal", "high", "urgent"};
    Json operation = Json::object();
    operation["action"] = {{"type", "string"}, {"enum", actions}};
    operation["content"] = {{"type", "string"}};
    operation["description"] = {{"type", "string"}};
    operation["id"] = {{"type", "string"}};
    operation["completed"] = {{"type", "boolean"}};
    operation["order"] = {{"type", "number"}};
    operation["dueAt"] = {{"type", "string"}, {"description", "Optional ISO-8601 due/start time"}};
    operation["priority"] = {{"type", "string"}, {"enum", priorities}};
    operation["ownerId"] = {{"type", "number"}};
    operation["ownerType"] = {{"type", "string"}};

    Json properties = Json::object();
    properties["action"] = {{"type", "string"},
                            {"enum", actions},
                            {"description", "Action to perform on the todo list"}};
    properties["operations"] = {
        {"type", "array"},
        {"items",
         {{"type", "object"}, {"properties", operation}, {"required", Json::array({"action"})}}},
        {"description",
         "Batch todo operations. Each item accepts the same fields as a single call."}};
    properties["content"] = {
        {"type", "string"},
        {"description", "Content for the new todo item (required for \"add\" action)"}};
    properties["description"] = {{"type", "string"},
                                 {"description", "Optional details for the todo item"}};
    properties["dueAt"] = {{"type", "string"},
                           {"description", "Optional ISO-8601 due/start time for the todo item"}};
    properties["priority"] = {
        {"type", "string"}, {"enum", priorities}, {"description", "Optional priority"}};
    properties["ownerId"] = {{"type", "number"},
                             {"description", "Optional target business user ID"}};
    properties["ownerType"] = {
        {"type", "string"}, {"description", "Optional owner type, e.g. patientSelf or doctorSelf"}};
    properties["id"] = {{"type", "string"},
                        {"description", "ID of the todo item to update or delete"}};
    properties["completed"] = {
        {"type", "boolean"},
        {"description", "Mark the item as completed or not (for \"update\" action)"}};
    properties["order"] = {{"type", "number"},
                           {"description", "Order position for the item (optional)"}};
    return Json{{"type", "object"}, {"properties", properties}};
}

bool TodoWriteTool::validateParameters(const Json& params) const {
    if (params.contains("operations")) {
        const Json& operations = params["operations"];
        if (!operations.is_array() || operations.empty()) return false;
        for (const Json& op : operations)
            if (!op.is_object() || !validSingleOperation(op)) return false;
        return true;
    }
    if (params.contains("action")) return validSingleOperation(params);
    return false;
}

QCoro::Task<ToolExecutionResult> TodoWriteTool::execute(Json params, ToolContext) {
    const Json action = params.value("action", Json(nullptr));
    qCInfo(lcVelmoraTool).noquote() << "📝 Executing TodoWrite: " + valueText(action);
    std::optional<ToolExecutionResult> result;
    std::exception_ptr failure;
    try {
        if (params.contains("operations") && params["operations"].is_array()) {
            QCoro::Task<ToolExecutionResult> batch = executeBatch(params["operations"]);
            result = co_await std::move(batch);
        } else {
            QCoro::Task<ToolExecutionResult> single =
                executeSingle(framework::json::toString(action, "action"), params);
            result = co_await std::move(single);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return writeFailed(todoFailureText(failure));
    co_return std::move(*result);
}

QCoro::Task<ToolExecutionResult> TodoWriteTool::executeSingle(QString action, Json params) {
    const std::shared_ptr<TodoList> store = _store;
    if (action == QLatin1String("add")) {
        auto [content, details] = newItemFrom(params, std::nullopt);
        QCoro::Task<TodoItem> adding = store->addDetailedItem(content, details);
        const TodoItem item = co_await std::move(adding);
        qCInfo(lcVelmoraTool).noquote() << "✅ Todo item added: " + item.id;
        co_return ToolExecutionResult(
            QStringLiteral("Todo Item Added"),
            QStringLiteral("Added todo item:\n\n") + item.toString(),
            todoMetadata("single", {item.id}, {}, {},
                         Json{{"id", item.id},
                              {"content", item.content},
                              {"description", optionalJson(item.description)},
                              {"dueAt", dueJson(item.dueAt)},
                              {"order", item.order},
                              {"item_count", store->itemCount()}}));
    }
    if (action == QLatin1String("update")) {
        const QString id = idOf(params);
        requireVisible(*store, id);
        QCoro::Task<> updating = store->updateItemDetails(id, updateFrom(params));
        co_await std::move(updating);
        const TodoItem item = requireVisible(*store, id);
        qCInfo(lcVelmoraTool).noquote() << "✅ Todo item updated: " + id;
        co_return ToolExecutionResult(
            QStringLiteral("Todo Item Updated"),
            QStringLiteral("Updated todo item:\n\n") + item.toString(),
            todoMetadata("single", {}, {id}, {},
                         Json{{"id", id},
                              {"content", item.content},
                              {"description", optionalJson(item.description)},
                              {"completed", item.completed},
                              {"dueAt", dueJson(item.dueAt)},
                              {"order", item.order}}));
    }
    if (action == QLatin1String("delete")) {
        const QString id = idOf(params);
        requireVisible(*store, id);
        QCoro::Task<> deleting = store->deleteItem(id);
        co_await std::move(deleting);
        qCInfo(lcVelmoraTool).noquote() << "✅ Todo item deleted: " + id;
        co_return ToolExecutionResult(
            QStringLiteral("Todo Item Deleted"), QStringLiteral("Deleted todo item: ") + id,
            todoMetadata("single", {}, {}, {id},
                         Json{{"id", id}, {"item_count", store->itemCount()}}));
    }
    if (action == QLatin1String("clear")) {
        const int count = store->itemCount();
        QCoro::Task<> clearing = store->clear();
        co_await std::move(clearing);
        qCInfo(lcVelmoraTool).noquote()
            << "✅ Cleared all todo items (" + QString::number(count) + " items)";
        co_return ToolExecutionResult(
            QStringLiteral("Todo List Cleared"),
            QStringLiteral("Cleared all %1 todo items from the list").arg(count),
            todoMetadata("single", {}, {}, {}, Json{{"cleared_count", count}, {"item_count", 0}}));
    }
    if (action == QLatin1String("clear_completed")) {
        const int count = int(store->completedItems().size());
        QCoro::Task<> clearing = store->clearCompleted();
        co_await std::move(clearing);
        qCInfo(lcVelmoraTool).noquote()
            << "✅ Cleared completed todo items (" + QString::number(count) + " items)";
        co_return ToolExecutionResult(
            QStringLiteral("Completed Items Cleared"),
            QStringLiteral("Cleared %1 completed todo items from the list").arg(count),
            todoMetadata("single", {}, {}, {},
                         Json{{"cleared_count", count},
                              {"item_count", store->itemCount()},
                              {"pending_count", store->pendingCount()}}));
    }
    ToolMetadata invalid;
    invalid.extra = Json{{"error", "invalid_action"}};
    co_return ToolExecutionResult(QStringLiteral("Invalid Action"),
                                  QStringLiteral("Invalid action: ") + action, invalid);
}

QCoro::Task<ToolExecutionResult> TodoWriteTool::executeBatch(Json operations) {
    const std::shared_ptr<TodoList> store = _store;
    Json results = Json::array();
    QStringList created, updated, deleted;
    int succeeded = 0;
    int failed = 0;
    for (int i = 0; i < int(operations.size()); ++i) {
        const Json& op = operations[i];
        framework::json::expectObject(op, "operations");
        const QString action =
            framework::json::toString(op.value("action", Json(nullptr)), "action");
        std::exception_ptr failure;
        try {
            Json entry = Json{{"index", i}, {"action", action}, {"success", true}};
            if (action == QLatin1String("add")) {
                auto [content, details] = newItemFrom(op, i);
                QCoro::Task<TodoItem> adding = store->addDetailedItem(content, details);
                const TodoItem item = co_await std::move(adding);
                created.append(item.id);
                entry["id"] = item.id;
                entry["content"] = item.content;
            } else if (action == QLatin1String("update")) {
                const QString id = idOf(op);
                requireVisible(*store, id);
                QCoro::Task<> updating = store->updateItemDetails(id, updateFrom(op));
                co_await std::move(updating);
                updated.append(id);
                entry["id"] = id;
            } else if (action == QLatin1String("delete")) {
                const QString id = idOf(op);
                requireVisible(*store, id);
                QCoro::Task<> deleting = store->deleteItem(id);
                co_await std::move(deleting);
                deleted.append(id);
                entry["id"] = id;
            } else if (action == QLatin1String("clear_completed")) {
                const int count = int(store->completedItems().size());
                QCoro::Task<> clearing = store->clearCompleted();
                co_await std::move(clearing);
                entry["clearedCount"] = count;
            } else if (action == QLatin1String("clear")) {
                const int count = store->itemCount();
                QCoro::Task<> clearing = store->clear();
                co_await std::move(clearing);
                entry["clearedCount"] = count;
            } else {
                throw TodoListException(QStringLiteral("Unsupported batch action: ") + action);
            }
            results.push_back(entry);
            ++succeeded;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            results.push_back(Json{{"index", i},
                                   {"action", action},
                                   {"success", false},
                                   {"error", todoFailureText(failure)}});
            ++failed;
        }
    }
    const QString output = (QStringLiteral("Todo batch completed: %1 succeeded, %2 failed.\n\n")
                                .arg(succeeded)
                                .arg(failed) +
                            store->formatItems())
                               .trimmed();
    co_return ToolExecutionResult(QStringLiteral("Todo Batch Updated"), output,
                                  todoMetadata("batch", created, updated, deleted,
                                               Json{{"success_count", succeeded},
                                                    {"failure_count", failed},
                                                    {"results", results},
                                                    {"item_count", store->itemCount()},
                                                    {"pending_count", store->pendingCount()}}));
}

}  // namespace velmora
