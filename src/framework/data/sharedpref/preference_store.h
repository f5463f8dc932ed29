#pragma once

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "framework/data/sharedpref/secure_store.h"
#include "framework/platform/completer.h"

namespace framework {

// The application's key-value preferences: booleans, integers and texts that survive restarts,
// in a settings file under the application's data location. The keys named at open() live in
// the secure credential store instead, under the same names. open() does not wait for the
// keyring: their values are loaded in the background (bounded by the secure store's answer
// limit; credentialsLoaded() completes then), and a value set meanwhile wins over the loaded
// one. A write of a credential takes effect for every read at once, however long the store
// behind it takes to answer; one the keyring has not answered when the store goes ends then
// with false. The load does not keep the store: letting it go ends the load and its keyring
// call. UI thread only.
class PreferenceStore : public std::enable_shared_from_this<PreferenceStore> {
public:
    // Opens (and creates) the store in `folder`, which becomes readable only by this user.
    static QCoro::Task<std::shared_ptr<PreferenceStore>> open(
        QString folder, QStringList secureKeys, std::shared_ptr<Keyring> keyring,
        std::chrono::milliseconds keyringAnswerLimit = SecureStore::kAnswerLimit);
    // The system keyring under `keyringService`.
    static QCoro::Task<std::shared_ptr<PreferenceStore>> open(QString folder,
                                                              QStringList secureKeys,
                                                              QString keyringService);
    // "preferences" under the application's data location.
    static QString defaultFolder();

    ~PreferenceStore();

    // True once the stored credentials are loaded; false, at once, when the store goes first.
    QCoro::Task<bool> credentialsLoaded();

    // Absent keys give nullopt; so does a stored value of another type (with a warning). A
    // credential read before credentialsLoaded() gives only what was set since open().
    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    // Stored as a compact JSON array of texts; anything else reads as absent.
    std::optional<QStringList> getStringList(const QString& key) const;
    bool containsKey(const QString& key) const;
    // The names of the plain (not secure) preferences that begin with `prefix`.
    QStringList plainKeysWithPrefix(const QString& prefix) const;
    // The secure credential store behind the credential keys, once it is loaded; none when it
    // could not be opened. Other holders of secrets keep their own names in it.
    QCoro::Task<std::shared_ptr<SecureStore>> secureStore();

    // Each answers whether the value reached its store.
    QCoro::Task<bool> setBool(QString key, bool value);
    QCoro::Task<bool> setInt(QString key, qint64 value);
    QCoro::Task<bool> setString(QString key, QString value);
    QCoro::Task<bool> setStringList(QString key, QStringList value);
    QCoro::Task<bool> remove(QString key);

    // False until the credentials are loaded, and once no keyring answers.
    bool credentialsInKeyring() const {
        return _credentialsLoaded && _secure && _secure->usesKeyring();
    }

private:
    PreferenceStore(const QString& folder, QStringList secureKeys);
    QCoro::Task<> loadCredentials();
    bool isSecure(const QString& key) const { return _secureKeys.contains(key); }
    bool writeSetting(const QString& key, const QVariant& value);

    QString _file;
    std::unique_ptr<QSettings> _settings;
    QSet<QString> _secureKeys;
    // Made by open(), in use once the credentials are loaded; none when they could not be.
    std::shared_ptr<SecureStore> _secure;
    bool _credentialsLoaded = false;
    QHash<QString, QString> _secureValues;
    // Credentials set or removed since open(): the load leaves them alone.
    QSet<QString> _changedSecureKeys;
    std::vector<Completer<bool>> _loadWaiters;
};

}  // namespace framework
