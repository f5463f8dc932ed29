#include "framework/data/sqlite/local_chat_history.h"

#include "framework/core/clock.h"

namespace framework {

LocalChatHistory LocalChatHistory::fromMap(const SqliteRow& row) {
    for (const char* column : {"tableType", "modeType", "tplId", "keyId"}) {
        row::optInt(row, QString::fromLatin1(column));
    }
    LocalChatHistory h;
    h.id = row::optText(row, QStringLiteral("id"));
    h.jsonData = row::optText(row, QStringLiteral("jsonData"));
    h.type = row::optInt(row, QStringLiteral("type"));
    h.createTime = row::optInt(row, QStringLiteral("createTime")).value_or(Clock::nowMs());
    h.status = row::optInt(row, QStringLiteral("status")).value_or(0);
    return h;
}

}  // namespace framework
