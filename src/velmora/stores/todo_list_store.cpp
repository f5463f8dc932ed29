#include "velmora/stores/todo_list_store.h"

#include <QUuid>
#include <algorithm>

#include "velmora/records/todo_list_exception.h"

namespace velmora {

namespace {

Json withKeys(Json metadata, std::initializer_list<std::pair<const char*, Json>> keys) {
    if (!metadata.is_object()) metadata = Json::object();
    for (const auto& [key, value] : keys) metadata[key] = value;
    return metadata;
}

}  // namespace

TodoListStore::TodoListStore(QObject* parent) : QObject(parent) {}

TodoListStore::~TodoListStore() { *_alive = false; }

QList<TodoItem> TodoListStore::visibleItems() const {
    QList<TodoItem> out;
    for (const TodoItem& item : _items)
        if (item.status != QLatin1String("dismissed")) out.append(item);
    return out;
}

QList<TodoItem> TodoListStore::draftItems() const {
    QList<TodoItem> out;
    for (const TodoItem& item : visibleItems())
        if (item.isConfirmable()) out.append(item);
    return out;
}

int TodoListStore::draftCount() const { return int(draftItems().size()); }

QList<TodoItem> TodoListStore::pendingItems() const {
    QList<TodoItem> out;
    for (const TodoItem& item : visibleItems())
        if (!item.completed) out.append(item);
    return out;
}

QList<TodoItem> TodoListStore::completedItems() const {
    QList<TodoItem> out;
    for (const TodoItem& item : visibleItems())
        if (item.completed) out.append(item);
    return out;
}

int TodoListStore::itemCount() const { return int(visibleItems().size()); }

int TodoListStore::pendingCount() const { return int(pendingItems().size()); }

int TodoListStore::indexOf(const QString& id) const {
    for (int i = 0; i < _items.size(); ++i)
        if (_items[i].id == id) return i;
    return -1;
}

const TodoItem& TodoListStore::require(const QString& id) const {
    const int index = indexOf(id);
    if (index < 0) throw TodoListException(QStringLiteral("Todo item not found: ") + id);
    return _items[index];
}

QCoro::Task<TodoItem> TodoListStore::addDetailedItem(QString content, NewItem details) {
    if (_items.size() >= maxItems)
        throw TodoListException(QStringLiteral("Todo list is full (maximum 100 items)"));
    TodoItem item;
    item.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    item.content = std::move(content);
    item.description = std::move(details.description);
    item.order = details.order.value_or(int(_items.size()));
    item.createdAt = QDateTime::currentDateTime();
    item.dueAt = std::move(details.dueAt);
    item.priority = std::move(details.priority);
    if (details.metadata && details.metadata->is_object()) item.metadata = *details.metadata;
    _items.append(item);
    Q_EMIT itemAppended(int(_items.size()) - 1);
    Q_EMIT itemsChanged();
    co_return item;
}

void TodoListStore::replace(const QString& id, const Update& update) {
    const int index = indexOf(id);
    if (index < 0) throw TodoListException(QStringLiteral("Todo item not found: ") + id);
    TodoItem::Changes changes;
    changes.content = update.content;
    changes.description = update.description;
    changes.completed = update.completed;
    changes.order = update.order;
    changes.dueAt = update.dueAt;
    changes.priority = update.priority;
    changes.status = update.status;
    changes.metadata = update.metadata;
    changes.clearDescription = update.clearDescription;
    changes.clearDueAt = update.clearDueAt;
    changes.clearPriority = update.clearPriority;
    if (update.completed == true) changes.completedAt = QDateTime::currentDateTime();
    if (update.completed == false) changes.clearCompletedAt = true;
    _items[index] = _items[index].copyWith(changes);
    Q_EMIT itemReplaced(index);
    Q_EMIT itemsChanged();
}

QCoro::Task<> TodoListStore::updateItemDetails(QString id, Update update) {
    replace(id, update);
    co_return;
}

QCoro::Task<> TodoListStore::confirmItem(QString id) {
    const TodoItem& item = require(id);
    if (!syncHandler) {
        Update confirmed;
        confirmed.status = QStringLiteral("confirmed");
        confirmed.metadata = withKeys(item.metadata, {{"syncState", "local_only"}});
        replace(id, confirmed);
        co_return;
    }
    Update syncing;
    syncing.status = QStringLiteral("syncing");
    syncing.metadata = withKeys(item.metadata, {{"syncState", "syncing"}});
    replace(id, syncing);

    const std::weak_ptr<bool> alive = _alive;
    const SyncHandler handler = syncHandler;
    std::exception_ptr failure;
    try {
        QCoro::Task<TodoItemSyncResult> sync = handler(require(id));
        const TodoItemSyncResult result = co_await std::move(sync);
        if (alive.expired()) co_return;
        Json metadata = require(id).metadata;
        if (!metadata.is_object()) metadata = Json::object();
        if (result.metadata.is_object())
            for (const auto& [key, value] : result.metadata.items()) metadata[key] = value;
        Update confirmed;
        // An item the user ignored while it synced stays ignored; it keeps the sync's outcome.
        if (require(id).status != u"dismissed") confirmed.status = QStringLiteral("confirmed");
        confirmed.metadata = withKeys(
            metadata, {{"syncState", "synced"}, {"businessTaskId", result.businessTaskId}});
        replace(id, confirmed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || alive.expired()) co_return;
    Update failed;
    if (require(id).status != u"dismissed") failed.status = QStringLiteral("syncFailed");
    failed.metadata = withKeys(require(id).metadata,
                               {{"syncState", "failed"}, {"syncError", todoFailureText(failure)}});
    replace(id, failed);
}

QCoro::Task<> TodoListStore::confirmAllDrafts() {
    QStringList ids;
    for (const TodoItem& item : draftItems()) ids.append(item.id);
    for (const QString& id : ids) {
        QCoro::Task<> confirmation = confirmItem(id);
        co_await std::move(confirmation);
    }
}

QCoro::Task<> TodoListStore::dismissItem(QString id) {
    Update dismissed;
    dismissed.status = QStringLiteral("dismissed");
    replace(id, dismissed);
    co_return;
}

void TodoListStore::removeWhere(const std::function<bool(const TodoItem&)>& matches) {
    QList<int> rows;
    for (int i = 0; i < _items.size(); ++i)
        if (matches(_items[i])) rows.append(i);
    if (rows.isEmpty()) return;
    for (int i = int(rows.size()) - 1; i >= 0; --i) _items.removeAt(rows[i]);
    Q_EMIT itemsRemoved(rows);
    Q_EMIT itemsChanged();
}

QCoro::Task<> TodoListStore::deleteItem(QString id) {
    removeWhere([&id](const TodoItem& item) { return item.id == id; });
    co_return;
}

QCoro::Task<> TodoListStore::clear() {
    if (!_items.isEmpty()) {
        _items.clear();
        Q_EMIT itemsReset();
        Q_EMIT itemsChanged();
    }
    co_return;
}

QCoro::Task<> TodoListStore::clearCompleted() {
    removeWhere([](const TodoItem& item) { return item.completed; });
    co_return;
}

QString TodoListStore::formatItems(bool includeCompleted) const {
    QList<TodoItem> shown;
    for (const TodoItem& item : visibleItems())
        if (includeCompleted || !item.completed) shown.append(item);
    if (shown.isEmpty()) return QStringLiteral("No todo items.");
    std::stable_sort(shown.begin(), shown.end(),
                     [](const TodoItem& a, const TodoItem& b) { return a.order < b.order; });
    QString text = QStringLiteral("Todo List (%1 items):\n\n").arg(shown.size());
    for (const TodoItem& item : shown) {
        text += (item.completed ? QStringLiteral("[x] ✓ ") : QStringLiteral("[ ]   ")) +
                item.content + u'\n';
        if (item.description && !item.description->trimmed().isEmpty())
            text += QStringLiteral("    ") + *item.description + u'\n';
        if (item.dueAt) text += QStringLiteral("    Due: ") + todoIsoDateTime(*item.dueAt) + u'\n';
        if (item.completed && item.completedAt)
            text += QStringLiteral("    Completed: ") +
                    todoIsoDateTime(*item.completedAt).replace(u'T', u' ') + u'\n';
        text += u'\n';
    }
    return text.trimmed();
}

}  // namespace velmora
