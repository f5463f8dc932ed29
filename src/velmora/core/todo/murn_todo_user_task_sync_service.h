#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "velmora/records/todo_item.h"

namespace models {
class UserApi;
}

namespace velmora {

// Turns a confirmed todo item of a personal agent's chat into a user task on the server, for
// the item's "ownerId" when it is a positive integer, else for the chat's current user. After
// the task is created it emits "needRefreshTask" on the app-wide event bus. Without a valid
// target user it throws StateError "Bad state: Cannot sync todo without a valid target
// userId." before sending anything; a failing server call is passed on. UI thread only.
class MurnTodoUserTaskSyncService {
public:
    using FallbackUserId = std::function<qint64()>;

    // `userApi` defaults to the one in the service locator.
    MurnTodoUserTaskSyncService(QString sourceMurnId, FallbackUserId fallbackUserId, qint64 product,
                                std::optional<QString> sourceSessionId,
                                std::shared_ptr<models::UserApi> userApi = nullptr);

    QCoro::Task<TodoItemSyncResult> syncTodoItem(TodoItem item);

    // The user task map sent for the item to the user.
    Json userTaskFor(const TodoItem& item, qint64 userId) const;
    std::optional<qint64> resolveTargetUserId(const TodoItem& item) const;

private:
    std::shared_ptr<models::UserApi> _userApi;
    FallbackUserId _fallbackUserId;
    qint64 _product;
    QString _sourceMurnId;
    std::optional<QString> _sourceSessionId;
};

}  // namespace velmora
