#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/data/sqlite/local_chat_history.h"
#include "framework/data/sqlite/local_database.h"

namespace framework {

// Chat history of questionnaire conversations in "chat_history_v1.db" (table chat_history_v2).
class LocalChatHistoryProvider {
public:
    static constexpr auto kFileName = "chat_history_v1.db";

    explicit LocalChatHistoryProvider(QString directory = {});

    QCoro::Task<> open();

    // Stores a message with status 0; a message whose id is stored already is left as it was.
    void insert(const QString& id, const QString& jsonData, int type, int tableType, int modeType,
                qint64 tplId, qint64 keyId, qint64 createTime);
    // The messages of one conversation with status 0, oldest first, at most 200.
    QList<LocalChatHistory> listByKeyId(qint64 keyId, qint64 tplId, int tableType);
    // Deletes the conversation's messages of table type 14.
    void deleteByKeyId(qint64 keyId, qint64 tplId);

private:
    LocalDatabase _db;
};

}  // namespace framework
