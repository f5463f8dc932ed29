#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

#include "framework/data/sharedpref/preference_store.h"

namespace framework {

// Whose answers and to which questionnaire: one account's answers never pre-fill another's,
// and a task's answers stay with that task.
struct ChatCacheKey {
    qint64 accountId = -1;
    int chatFlowType = -1;
    int templateId = -1;
    std::optional<QString> taskId;

    bool operator==(const ChatCacheKey&) const = default;
};

// The answer cache of one questionnaire: answer texts by node id, one JSON object per account,
// chat flow type, template id and task.
class ChatPreferenceHelper {
public:
    explicit ChatPreferenceHelper(std::shared_ptr<PreferenceStore> store);

    // Empty when nothing usable is stored (a stored value that does not decode is ignored with a
    // warning).
    QCoro::Task<QMap<QString, QString>> getChatData(ChatCacheKey key);
    QCoro::Task<bool> saveChatData(ChatCacheKey key, QMap<QString, QString> data);
    // Callers need not wait for it.
    QCoro::Task<bool> cleanCache(ChatCacheKey key);
    // Removes every cache of the account (at its logout); true when all removals reached the
    // store.
    QCoro::Task<bool> cleanAccount(qint64 accountId);

    // The environment prefix, "chatCache", the account, flow type and template id, and the task
    // id (percent-encoded) when there is one, joined by "_".
    static QString keyOf(const ChatCacheKey& key);

private:
    std::shared_ptr<PreferenceStore> _store;
};

}  // namespace framework
