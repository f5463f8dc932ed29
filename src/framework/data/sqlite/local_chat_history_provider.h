#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/data/sqlite/local_chat_history.h"
#include "framework/data/sqlite/local_database.h"

namespace framework {

// Chat history of questionnaire conversations in "chat_history_v1.db" (table chat_history_v2),
// kept per signed-in account: rows carry the account that wrote them (rows of older versions
// carry -1 and are seen by no account), and every read and delete names the account.
class LocalChatHistoryProvider {
public:
    static constexpr auto kFileName = "chat_history_v1.db";
    static constexpr int kMaxListed = 200;

    explicit LocalChatHistoryProvider(QString directory = {});

    // Opens the file (readable by the user only) and adds the account column to older tables.
    QCoro::Task<> open();
    // Stores a message with status 0; a message whose id is stored already is left as it was.
    void insert(const QString& id, const QString& jsonData, int type, int tableType, int modeType,
                qint64 tplId, qint64 keyId, qint64 createTime, qint64 accountId);
    // The newest 200 messages of one conversation of the account with status 0, oldest first.
    QList<LocalChatHistory> listByKeyId(qint64 keyId, qint64 tplId, int tableType,
                                        qint64 accountId);
    // Deletes the account's messages of the conversation of table type 14.
    void deleteByKeyId(qint64 keyId, qint64 tplId, qint64 accountId);

private:
    LocalDatabase _db;
};

}  // namespace framework
