#include "framework/data/sharedpref/chat_preference_helper.h"

#include <QLoggingCategory>

#include "framework/core/json/json.h"
#include "framework/data/sharedpref/preferences.h"

Q_LOGGING_CATEGORY(lcChatPrefs, "framework.prefs.chat")

namespace framework {

ChatPreferenceHelper::ChatPreferenceHelper(std::shared_ptr<PreferenceStore> store)
    : _store(std::move(store)) {}

QString ChatPreferenceHelper::keyOf(int chatFlowType, int templateId) {
    return Preferences::chat_cache() + QLatin1Char('_') + QString::number(chatFlowType) +
           QLatin1Char('_') + QString::number(templateId);
}

QCoro::Task<QMap<QString, QString>> ChatPreferenceHelper::getChatData(int chatFlowType,
                                                                      int templateId) {
    const QString key = keyOf(chatFlowType, templateId);
    const auto text = _store->getString(key);
    QMap<QString, QString> data;
    if (!text || text->isEmpty()) co_return data;
    const auto parsed = json::tryParse(text->toUtf8());
    bool usable = parsed && parsed->is_object();
    if (usable) {
        for (auto it = parsed->begin(); it != parsed->end() && usable; ++it) {
            usable = it.value().is_string();
            if (usable) {
                data.insert(QString::fromStdString(it.key()),
                            QString::fromStdString(it.value().get<std::string>()));
            }
        }
    }
    if (!usable) {
        // A broken cache must not keep the questionnaire from being joined: start afresh.
        qCWarning(lcChatPrefs).noquote()
            << QStringLiteral("stored answers under %1 are not a JSON object of texts; ignored")
                   .arg(key);
        data.clear();
    }
    co_return data;
}

QCoro::Task<bool> ChatPreferenceHelper::saveChatData(int chatFlowType, int templateId,
                                                     QMap<QString, QString> data) {
    Json object = Json::object();
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        object[it.key().toStdString()] = it.value();
    }
    co_return co_await _store->setString(keyOf(chatFlowType, templateId), json::dump(object));
}

QCoro::Task<bool> ChatPreferenceHelper::cleanCache(int chatFlowType, int templateId) {
    co_return co_await _store->remove(keyOf(chatFlowType, templateId));
}

}  // namespace framework
