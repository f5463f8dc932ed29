#include "velmora/records/todo_item.h"

namespace velmora {

bool TodoItem::isConfirmable() const {
    return status == QLatin1String("draft") || status == QLatin1String("syncFailed");
}

QString TodoItem::toString() const {
    return (completed ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + content;
}

TodoItem TodoItem::copyWith(const Changes& changes) const {
    TodoItem next = *this;
    if (changes.content) next.content = *changes.content;
    if (changes.description) next.description = changes.description;
    if (changes.completed) next.completed = *changes.completed;
    if (changes.order) next.order = *changes.order;
    if (changes.completedAt) next.completedAt = changes.completedAt;
    if (changes.dueAt) next.dueAt = changes.dueAt;
    if (changes.status) next.status = *changes.status;
    if (changes.priority) next.priority = changes.priority;
    if (changes.metadata) next.metadata = *changes.metadata;
    if (changes.clearCompletedAt) next.completedAt.reset();
    if (changes.clearDescription) next.description.reset();
    if (changes.clearDueAt) next.dueAt.reset();
    if (changes.clearPriority) next.priority.reset();
    return next;
}

Json TodoItem::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["content"] = content;
    if (description) out["description"] = *description;
    out["completed"] = completed;
    out["order"] = order;
    out["createdAt"] = todoIsoDateTime(createdAt);
    if (completedAt) out["completedAt"] = todoIsoDateTime(*completedAt);
    if (dueAt) out["dueAt"] = todoIsoDateTime(*dueAt);
    out["status"] = status;
    if (priority) out["priority"] = *priority;
    if (metadata.is_object() && !metadata.empty()) out["metadata"] = metadata;
    return out;
}

QString todoIsoDateTime(const QDateTime& time) {
    const bool utc = time.timeSpec() == Qt::UTC;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           (utc ? QStringLiteral("Z") : QString());
}

}  // namespace velmora
