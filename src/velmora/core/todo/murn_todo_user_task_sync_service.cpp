#include "velmora/core/todo/murn_todo_user_task_sync_service.h"

#include <QDateTime>

#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/service_locator.h"
#include "models/api/user_api.h"
#include "velmora/core/utils/loose_int.h"

namespace velmora {

MurnTodoUserTaskSyncService::MurnTodoUserTaskSyncService(QString sourceMurnId,
                                                         FallbackUserId fallbackUserId,
                                                         qint64 product,
                                                         std::optional<QString> sourceSessionId,
                                                         std::shared_ptr<models::UserApi> userApi)
    : _userApi(userApi ? std::move(userApi) : framework::getIt().get<models::UserApi>()),
      _fallbackUserId(std::move(fallbackUserId)),
      _product(product),
      _sourceMurnId(std::move(sourceMurnId)),
      _sourceSessionId(std::move(sourceSessionId)) {}

std::optional<qint64> MurnTodoUserTaskSyncService::resolveTargetUserId(const TodoItem& item) const {
    if (item.metadata.is_object() && item.metadata.contains("ownerId")) {
        const std::optional<qint64> owner = parseLooseInt(item.metadata["ownerId"]);
        if (owner && *owner > 0) return owner;
    }
    return _fallbackUserId ? std::optional(_fallbackUserId()) : std::nullopt;
}

Json MurnTodoUserTaskSyncService::userTaskFor(const TodoItem& item, qint64 userId) const {
    Json task = Json::object();
    task["userId"] = userId;
    task["text"] = item.content;
    task["description"] = item.description.value_or(QString());
    task["startTime"] =
        (item.dueAt ? *item.dueAt : QDateTime::currentDateTime()).toMSecsSinceEpoch();
    task["deadlineTime"] = -1;
    task["product"] = _product;
    task["source"] = "murn";
    task["sourceMurnId"] = _sourceMurnId;
    task["sourceSessionId"] = _sourceSessionId ? Json(*_sourceSessionId) : Json(nullptr);
    task["sourceTodoId"] = item.id;
    return task;
}

QCoro::Task<TodoItemSyncResult> MurnTodoUserTaskSyncService::syncTodoItem(TodoItem item) {
    const std::optional<qint64> userId = resolveTargetUserId(item);
    if (!userId || *userId < 1)
        throw framework::StateError(
            QStringLiteral("Bad state: Cannot sync todo without a valid target userId."));
    const std::shared_ptr<models::UserApi> api = _userApi;
    QCoro::Task<framework::UserTask> call = api->addUserTask(userTaskFor(item, *userId));
    const framework::UserTask created = co_await std::move(call);
    framework::Application::eventBus().emit(framework::EventType::needRefreshTask, QString());
    TodoItemSyncResult result;
    result.businessTaskId = created.id;
    result.metadata = Json{
        {"syncedUserId", *userId}, {"syncedProductLine", _product}, {"businessTaskId", created.id}};
    co_return result;
}

}  // namespace velmora
