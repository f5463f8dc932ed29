#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "velmora/core/tool/todo_list.h"
#include "velmora/records/todo_item.h"

namespace velmora {

// The agent's todo list of one chat sandbox, in memory only. Items are kept in insertion order;
// dismissed items stay in `items` but are left out of every derived list and count, while still
// counting toward the 100-item limit and the default order of a new item.
//
// Every change to `items` is one step that emits itemsChanged and one of itemAppended,
// itemReplaced, itemsRemoved or itemsReset. Failures throw TodoListException. A store destroyed
// while a sync runs drops the sync's outcome. UI thread only.
class TodoListStore : public QObject, public TodoList {
    Q_OBJECT
    Q_PROPERTY(QList<velmora::TodoItem> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QList<velmora::TodoItem> pendingItems READ pendingItems NOTIFY itemsChanged)
    Q_PROPERTY(QList<velmora::TodoItem> completedItems READ completedItems NOTIFY itemsChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY itemsChanged)

public:
    static constexpr int maxItems = 100;
    using SyncHandler = std::function<QCoro::Task<TodoItemSyncResult>(TodoItem)>;

    explicit TodoListStore(QObject* parent = nullptr);
    ~TodoListStore() override;

    // Installed by the chat page; an empty function removes it.
    SyncHandler syncHandler;

    const QList<TodoItem>& items() const { return _items; }
    QList<TodoItem> visibleItems() const;
    // Visible items that are confirmable.
    QList<TodoItem> draftItems() const;
    int draftCount() const;
    QList<TodoItem> pendingItems() const override;
    QList<TodoItem> completedItems() const override;
    int itemCount() const override;
    int pendingCount() const override;
    // A copy of visibleItems.
    QList<TodoItem> getAllItems() const override { return visibleItems(); }

    // Appends a draft; its order is the given one, else the current length of `items`. Throws
    // when the list holds 100 items or more.
    QCoro::Task<TodoItem> addDetailedItem(QString content, NewItem details = {}) override;
    // Replaces the first item with the id in place. completed true sets completedAt to now,
    // false clears it. A given metadata replaces the whole map. Throws for an unknown id.
    QCoro::Task<> updateItemDetails(QString id, Update update) override;
    // Confirms locally ("syncState" "local_only") without a sync handler; with one, marks the
    // item "syncing", awaits the handler and records "confirmed" ("synced", "businessTaskId")
    // or "syncFailed" ("failed", "syncError"). A sync failure is recorded, not rethrown.
    QCoro::Task<> confirmItem(QString id);
    // Confirms the drafts present at the start, one after the other.
    QCoro::Task<> confirmAllDrafts();
    QCoro::Task<> dismissItem(QString id);
    // Removes every item with the id; an unknown id changes nothing.
    QCoro::Task<> deleteItem(QString id) override;
    QCoro::Task<> clear() override;
    // Removes every completed item, dismissed ones included.
    QCoro::Task<> clearCompleted() override;

    // The list as text for the model, sorted by order; "No todo items." when nothing is shown.
    QString formatItems(bool includeCompleted = true) const override;

Q_SIGNALS:
    void itemsChanged();
    void itemAppended(int row);
    void itemReplaced(int row);
    // The rows the removed items had, ascending.
    void itemsRemoved(const QList<int>& rows);
    void itemsReset();

private:
    int indexOf(const QString& id) const;
    const TodoItem& require(const QString& id) const;
    void replace(const QString& id, const Update& update);
    void removeWhere(const std::function<bool(const TodoItem&)>& matches);

    QList<TodoItem> _items;
    // Sync continuations check it, so a store destroyed meanwhile is not touched.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace velmora
