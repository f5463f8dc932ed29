#include "framework/data/sharedpref/chat_preference_helper.h"

#include <QLoggingCategory>
#include <QUrl>

#include "framework/core/json/json.h"
#include "framework/data/sharedpref/preferences.h"

Q_LOGGING_CATEGORY(lcChatPrefs, "framework.prefs.chat")

namespace framework {

ChatPreferenceHelper::ChatPreferenceHelper(std::shared_ptr<PreferenceStore> store)
    : _store(std::move(store)) {}

namespace {

QString accountPrefix(qint64 accountId) {
    return Preferences::chat_cache() + QLatin1Char('_') + QString::number(accountId) +
           QLatin1Char('_');
}

}  // namespace

QString ChatPreferenceHelper::keyOf(const ChatCacheKey& key) {
    QString text = accountPrefix(key.accountId) + QString::number(key.chatFlowType) +
                   QLatin1Char('_') + QString::number(key.templateId);
    // A task id comes from the server: encoded, it cannot split the settings key into groups.
    if (key.taskId) {
        text += QLatin1Char('_') + QString::fromLatin1(QUrl::toPercentEncoding(*key.taskId));
    }
    return text;
}

QCoro::Task<QMap<QString, QString>> ChatPreferenceHelper::getChatData(ChatCacheKey cacheKey) {
    const QString key = keyOf(cacheKey);
    const auto text = _store->getString(key);
    QMap<QString, QString> data;
    if (!text || text->isEmpty()) co_return data;
    const auto parsed = json::tryParse(text->toUtf8());
    bool usable = parsed && parsed->is_object();
    if (usable) {
        for (auto it = parsed->begin(); it != parsed->end() && usable; ++it) {
            usable = it.value().is_string();
            if (usable) {
                data.insert(framework::json::utf8Text(it.key()),
                            framework::json::utf8Text(it.value().get<std::string>()));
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

QCoro::Task<bool> ChatPreferenceHelper::saveChatData(ChatCacheKey key,
                                                     QMap<QString, QString> data) {
    Json object = Json::object();
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        object[it.key().toStdString()] = it.value();
    }
    co_return co_await _store->setString(keyOf(key), json::dump(object));
}

QCoro::Task<bool> ChatPreferenceHelper::cleanCache(ChatCacheKey key) {
    co_return co_await _store->remove(keyOf(key));
}

QCoro::Task<bool> ChatPreferenceHelper::cleanAccount(qint64 accountId) {
    bool removed = true;
    for (const QString& key : _store->plainKeysWithPrefix(accountPrefix(accountId))) {
        removed = co_await _store->remove(key) && removed;
    }
    co_return removed;
}

}  // namespace framework
