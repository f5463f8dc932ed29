#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// The tool list offered to the model in one round of a chat.
struct SentToolsRecord {
    QString id;  // epoch milliseconds, "_" and the chat store's message counter
    QList<QString> toolNames;
    qint64 totalTools = 0;
    QDateTime timestamp;  // local time

    // {"id", "toolNames", "totalTools", "timestamp"}, the timestamp as local ISO-8601 text.
    framework::Json toJson() const;

    bool operator==(const SentToolsRecord&) const = default;
};

}  // namespace velmora
