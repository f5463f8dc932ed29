#include "framework/data/sqlite/local_chat_history_provider.h"

#include "framework/data/sqlite/sqlite_statement.h"

namespace framework {

namespace {

constexpr auto kCreateChatHistory =
    "CREATE TABLE IF NOT EXISTS chat_history_v2 ("
    "id TEXT PRIMARY KEY, jsonData TEXT NOT NULL, type INTEGER NOT NULL, "
    "tableType INTEGER NOT NULL, modeType INTEGER NOT NULL, tplId INTEGER NOT NULL, "
    "keyId INTEGER NOT NULL, createTime BIGINT NOT NULL, status INTEGER NOT NULL, "
    "accountId INTEGER NOT NULL DEFAULT -1)";

}  // namespace

LocalChatHistoryProvider::LocalChatHistoryProvider(QString directory)
    : _db(QString::fromLatin1(kFileName), kCreateChatHistory, std::move(directory)) {}

QCoro::Task<> LocalChatHistoryProvider::open() {
    _db.open();
    bool hasAccount = false;
    for (const SqliteRow& column : selectRows(_db.db(), "PRAGMA table_info(chat_history_v2)")) {
        hasAccount = hasAccount || column.value("name").toString() == QLatin1String("accountId");
    }
    if (!hasAccount) {
        execSql(_db.db(),
                "ALTER TABLE chat_history_v2 ADD COLUMN accountId INTEGER NOT NULL DEFAULT -1");
    }
    co_return;
}

void LocalChatHistoryProvider::insert(const QString& id, const QString& jsonData, int type,
                                      int tableType, int modeType, qint64 tplId, qint64 keyId,
                                      qint64 createTime, qint64 accountId) {
    execSql(_db.db(),
            "INSERT OR IGNORE INTO chat_history_v2 (id, jsonData, type, tableType, modeType, "
            "tplId, keyId, createTime, status, accountId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)",
            id, jsonData, type, tableType, modeType, tplId, keyId, createTime, accountId);
}

QList<LocalChatHistory> LocalChatHistoryProvider::listByKeyId(qint64 keyId, qint64 tplId,
                                                              int tableType, qint64 accountId) {
    QList<LocalChatHistory> out;
    const auto rows = selectRows(
        _db.db(),
        "SELECT * FROM (SELECT * FROM chat_history_v2 WHERE keyId = ? AND tplId = ? AND "
        "tableType = ? AND accountId = ? AND status = 0 ORDER BY createTime DESC LIMIT ?) "
        "ORDER BY createTime ASC",
        keyId, tplId, tableType, accountId, kMaxListed);
    for (const SqliteRow& row : rows) out.append(LocalChatHistory::fromMap(row));
    return out;
}

void LocalChatHistoryProvider::deleteByKeyId(qint64 keyId, qint64 tplId, qint64 accountId) {
    execSql(_db.db(),
            "DELETE FROM chat_history_v2 WHERE keyId = ? AND tplId = ? AND tableType = 14 AND "
            "accountId = ?",
            keyId, tplId, accountId);
}

}  // namespace framework
