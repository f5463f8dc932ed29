#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/records/todo_item.h"

namespace velmora {

// The agent's todo list of one chat sandbox as the todo tools read and change it; the todo list
// store is one. Failures throw TodoListException. UI thread only.
class TodoList {
public:
    // The named arguments of addDetailedItem.
    struct NewItem {
        std::optional<QString> description;
        std::optional<QDateTime> dueAt;
        std::optional<framework::Json> metadata;
        std::optional<int> order;
        std::optional<QString> priority;
    };
    // The named arguments of updateItemDetails; an absent value keeps the old one.
    struct Update {
        std::optional<QString> content;
        std::optional<QString> description;
        std::optional<bool> completed;
        std::optional<int> order;
        std::optional<QDateTime> dueAt;
        std::optional<QString> priority;
        std::optional<QString> status;
        std::optional<framework::Json> metadata;
        bool clearDescription = false;
        bool clearDueAt = false;
        bool clearPriority = false;
    };

    virtual ~TodoList() = default;

    virtual QList<TodoItem> pendingItems() const = 0;
    virtual QList<TodoItem> completedItems() const = 0;
    virtual int itemCount() const = 0;
    virtual int pendingCount() const = 0;
    // The visible items.
    virtual QList<TodoItem> getAllItems() const = 0;

    virtual QCoro::Task<TodoItem> addDetailedItem(QString content, NewItem details = {}) = 0;
    virtual QCoro::Task<> updateItemDetails(QString id, Update update) = 0;
    virtual QCoro::Task<> deleteItem(QString id) = 0;
    virtual QCoro::Task<> clear() = 0;
    virtual QCoro::Task<> clearCompleted() = 0;

    // The list as text for the model.
    virtual QString formatItems(bool includeCompleted = true) const = 0;
};

}  // namespace velmora
