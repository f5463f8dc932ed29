#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <memory>

#include "framework/data/sharedpref/preference_store.h"

namespace framework {

// The answer cache of one questionnaire: answer texts by node id, one JSON object per chat flow
// type and template id.
class ChatPreferenceHelper {
public:
    explicit ChatPreferenceHelper(std::shared_ptr<PreferenceStore> store);

    // Empty when nothing usable is stored (a stored value that does not decode is ignored with a
    // warning).
    QCoro::Task<QMap<QString, QString>> getChatData(int chatFlowType, int templateId);
    QCoro::Task<bool> saveChatData(int chatFlowType, int templateId, QMap<QString, QString> data);
    // Callers need not wait for it.
    QCoro::Task<bool> cleanCache(int chatFlowType, int templateId);

    static QString keyOf(int chatFlowType, int templateId);

private:
    std::shared_ptr<PreferenceStore> _store;
};

}  // namespace framework
