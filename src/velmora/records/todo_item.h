#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

using framework::Json;

// One entry of an agent's todo list. Immutable: changes are made through copyWith. `status` is
// "draft", "syncing", "confirmed", "syncFailed" or "dismissed"; `metadata` is a JSON object.
struct TodoItem {
    // The replaceable fields of copyWith. An absent value keeps the old one; a set clear flag
    // makes its field absent even when a new value is given too.
    struct Changes {
        std::optional<QString> content;
        std::optional<QString> description;
        std::optional<bool> completed;
        std::optional<int> order;
        std::optional<QDateTime> completedAt;
        std::optional<QDateTime> dueAt;
        std::optional<QString> status;
        std::optional<QString> priority;
        std::optional<Json> metadata;
        bool clearCompletedAt = false;
        bool clearDescription = false;
        bool clearDueAt = false;
        bool clearPriority = false;
    };

    QString id;
    QString content;
    std::optional<QString> description;
    bool completed = false;
    int order = 0;
    QDateTime createdAt;
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> dueAt;
    QString status = QStringLiteral("draft");
    std::optional<QString> priority;
    Json metadata = Json::object();

    // Status "draft" or "syncFailed".
    bool isConfirmable() const;
    // "[x] content" or "[ ] content".
    QString toString() const;
    // Keeps id and createdAt.
    TodoItem copyWith(const Changes& changes) const;
    // "id", "content", "description"?, "completed", "order", "createdAt", "completedAt"?,
    // "dueAt"?, "status", "priority"?, "metadata" (only when not empty); date-times as
    // isoDateTime writes them. Output only.
    Json toJson() const;

    bool operator==(const TodoItem&) const = default;
};

// ISO-8601 extended form with milliseconds: "2024-05-01T09:30:00.000", "Z" added for UTC times.
QString todoIsoDateTime(const QDateTime& time);

// The outcome of a business-task sync: the created task's id and keys to merge into the item's
// metadata.
struct TodoItemSyncResult {
    qint64 businessTaskId = -1;
    Json metadata = Json::object();
};

}  // namespace velmora
