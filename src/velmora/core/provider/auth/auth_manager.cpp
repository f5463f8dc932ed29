#include "velmora/core/provider/auth/auth_manager.h"

#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/data/sharedpref/preference_store.h"
#include "velmora/core/provider/provider_logging.h"

namespace velmora {

namespace json = framework::json;
using framework::Json;

namespace {

QStringList keyIds(const framework::PreferenceStore& preferences) {
    QStringList ids;
    const std::optional<Json> stored = json::tryParse(
        preferences.getString(AuthManager::kKeyIdsPreference).value_or(QString()).toUtf8());
    if (!stored || !stored->is_array()) return ids;
    for (const Json& id : *stored) {
        if (id.is_string()) ids.append(framework::json::utf8Text(id.get<std::string>()));
    }
    return ids;
}

QCoro::Task<> rememberKeyId(std::shared_ptr<framework::PreferenceStore> preferences,
                            QString providerId) {
    QStringList ids = keyIds(*preferences);
    if (ids.contains(providerId)) co_return;
    ids.append(providerId);
    Json list = Json::array();
    for (const QString& id : ids) list.push_back(id);
    co_await preferences->setString(AuthManager::kKeyIdsPreference, json::dump(list));
}

}  // namespace

AuthManager::AuthManager(std::shared_ptr<framework::PreferenceStore> preferences)
    : _preferences(std::move(preferences)) {}

QCoro::Task<> AuthManager::initialize() {
    if (_initialized) co_return;
    if (!_preferences) throw framework::StateError(QStringLiteral("no preferences store"));
    const std::weak_ptr<bool> alive = _alive;
    std::shared_ptr<framework::SecureStore> secure = co_await _preferences->secureStore();
    if (alive.expired() || _initialized) co_return;  // gone, or a concurrent call finished first
    _secure = std::move(secure);
    _initialized = true;
    if (!_secure) {
        qCWarning(lcVelmoraProvider)
            << "⚠️  The secure store is unavailable: no API key is read";
        co_return;
    }
    co_await migrateFromPreferences();
}

QCoro::Task<> AuthManager::migrateFromPreferences() {
    // A keyring call may outlive the manager: the move then ends at once, and an entry it had
    // not removed yet is moved by the next start.
    const std::weak_ptr<bool> alive = _alive;
    for (const QString& name : _preferences->plainKeysWithPrefix(kKeyPrefix)) {
        if (alive.expired()) co_return;
        const QString providerId = name.mid(kKeyPrefix.size());
        const std::optional<QString> legacy = _preferences->getString(name);
        bool stored = (co_await _secure->read(name)).has_value();
        if (alive.expired()) co_return;
        if (!stored && legacy) {
            stored = co_await _secure->write(name, *legacy);
            if (alive.expired()) co_return;
        }
        if (!stored) {
            qCWarning(lcVelmoraProvider).noquote()
                << QStringLiteral(
                       "⚠️  The stored key of %1 could not be moved to the secure store")
                       .arg(providerId);
            continue;
        }
        co_await rememberKeyId(_preferences, providerId);
        if (alive.expired()) co_return;
        co_await _preferences->remove(name);
        qCInfo(lcVelmoraProvider).noquote()
            << QStringLiteral("🔄 Moved the API key of %1 into the secure store").arg(providerId);
    }
}

QCoro::Task<std::optional<AuthManager::Stores>> AuthManager::initialized() {
    const std::weak_ptr<bool> alive = _alive;
    co_await initialize();
    if (alive.expired()) co_return std::nullopt;
    co_return Stores{_preferences, _secure};
}

QCoro::Task<> AuthManager::saveAPIKey(QString providerId, QString key) {
    // After the start-up the call holds what it uses and touches the manager no more.
    const std::optional<Stores> stores = co_await initialized();
    bool stored = false;
    if (stores && stores->secure) {
        // A write may make the desktop ask to create a keyring: the deployment's keys are saved
        // at every start, so an unchanged key is not written again.
        const std::optional<QString> current =
            co_await stores->secure->read(kKeyPrefix + providerId);
        stored = current == key || co_await stores->secure->write(kKeyPrefix + providerId, key);
    }
    if (!stored) {
        throw framework::StateError(
            QStringLiteral("the API key of %1 could not be stored").arg(providerId));
    }
    co_await rememberKeyId(stores->preferences, providerId);
}

QCoro::Task<QHash<QString, QString>> AuthManager::getAllAPIKeys() {
    const std::optional<Stores> stores = co_await initialized();
    QHash<QString, QString> keys;
    if (!stores || !stores->secure) co_return keys;
    for (const QString& providerId : keyIds(*stores->preferences)) {
        if (const std::optional<QString> key =
                co_await stores->secure->read(kKeyPrefix + providerId)) {
            keys.insert(providerId, *key);
        }
    }
    co_return keys;
}

QCoro::Task<std::optional<QString>> AuthManager::getAPIKey(QString providerId) {
    const std::optional<Stores> stores = co_await initialized();
    if (!stores || !stores->secure) co_return std::nullopt;
    co_return co_await stores->secure->read(kKeyPrefix + providerId);
}

}  // namespace velmora
