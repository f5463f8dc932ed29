#pragma once

#include <QString>
#include <optional>

#include "framework/data/sqlite/sqlite_row.h"

namespace framework {

// One stored questionnaire chat message (a row of chat_history_v2).
struct LocalChatHistory {
    std::optional<QString> id;        // the message id
    std::optional<QString> jsonData;  // the message as JSON
    std::optional<qint64> type;       // the message type
    qint64 createTime = 0;            // epoch ms
    qint64 status = 0;

    // A NULL createTime reads as now, a NULL status as 0. tableType, modeType, tplId and keyId
    // must be integers (or NULL) but are not kept.
    static LocalChatHistory fromMap(const SqliteRow& row);

    bool operator==(const LocalChatHistory&) const = default;
};

}  // namespace framework
