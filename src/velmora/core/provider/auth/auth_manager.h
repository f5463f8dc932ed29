#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace framework {
class PreferenceStore;
class SecureStore;
}  // namespace framework

namespace velmora {

// The provider API keys, one per provider id, in the secure credential store under
// "provider_api_key_" + id (the keyring, or its user-only fallback file). The keyring cannot
// list its entries, so the ids that have a key are kept, not secret, in the preference
// "provider_key_ids". The first initialisation moves every preference named
// "provider_api_key_…" into the secure store (unless it holds that name already) and deletes
// it from the preferences. Keys never reach a log. Several instances see the same entries.
// UI thread only.
class AuthManager {
public:
    static inline const QString kKeyPrefix = QStringLiteral("provider_api_key_");
    static inline const QString kKeyIdsPreference = QStringLiteral("provider_key_ids");

    explicit AuthManager(std::shared_ptr<framework::PreferenceStore> preferences);
    AuthManager(const AuthManager&) = delete;
    AuthManager& operator=(const AuthManager&) = delete;

    // Opens the secure store once; a second call returns at once, a concurrent one waits.
    // Throws StateError without a preferences store. A manager destroyed while it waits (for
    // the store, or for the keyring while the entries move) ends it there.
    QCoro::Task<> initialize();
    // The calls below initialise first. A manager destroyed during that ends the call: a save
    // then throws StateError, a read finds nothing. Once initialised, a call holds the stores it
    // uses and ends as it would have, also when the manager goes meanwhile.
    //
    // Writes the key only when the secure store holds another value (or none); throws
    // StateError when the secure store does not take the key.
    QCoro::Task<> saveAPIKey(QString providerId, QString key);
    // Every stored key by provider id; empty when the secure store cannot be read.
    QCoro::Task<QHash<QString, QString>> getAllAPIKeys();
    QCoro::Task<std::optional<QString>> getAPIKey(QString providerId);

private:
    struct Stores {
        std::shared_ptr<framework::PreferenceStore> preferences;
        std::shared_ptr<framework::SecureStore> secure;  // none when it is unavailable
    };
    // After initialize(), the stores to use; none when the manager went meanwhile.
    QCoro::Task<std::optional<Stores>> initialized();
    QCoro::Task<> migrateFromPreferences();

    std::shared_ptr<framework::PreferenceStore> _preferences;
    std::shared_ptr<framework::SecureStore> _secure;
    bool _initialized = false;
    // Expires first when the manager goes; checked after each wait that may outlive it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace velmora
