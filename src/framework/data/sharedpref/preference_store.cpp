#include "framework/data/sharedpref/preference_store.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QStandardPaths>

#include "framework/platform/fire_and_forget.h"

Q_LOGGING_CATEGORY(lcPreferenceStore, "framework.prefs")

namespace framework {

namespace {

constexpr QFileDevice::Permissions kPrefsUserOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrefsUserOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

void warnUndecodable(const QString& key, const char* type) {
    qCWarning(lcPreferenceStore).noquote()
        << QStringLiteral("stored %1 is not a %2; read as absent").arg(key, QLatin1String(type));
}

}  // namespace

QString PreferenceStore::defaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("preferences"));
}

PreferenceStore::PreferenceStore(const QString& folder, QStringList secureKeys)
    : _file(QDir(folder).filePath(QStringLiteral("settings.ini"))),
      _settings(std::make_unique<QSettings>(_file, QSettings::IniFormat)),
      _secureKeys(secureKeys.begin(), secureKeys.end()) {}

QCoro::Task<std::shared_ptr<PreferenceStore>> PreferenceStore::open(
    QString folder, QStringList secureKeys, std::shared_ptr<Keyring> keyring,
    std::chrono::milliseconds keyringAnswerLimit) {
    // Answer caches and account data sit here: keep them from other users of the machine.
    QDir().mkpath(folder);
    QFile::setPermissions(folder, kPrefsUserOnlyFolder);
    std::shared_ptr<PreferenceStore> store(new PreferenceStore(folder, std::move(secureKeys)));
    store->_secure = SecureStore::create(std::move(keyring),
                                         QDir(folder).filePath(QStringLiteral("credentials.json")),
                                         keyringAnswerLimit);
    // Not awaited: a keyring that waits for the user must not hold up the start.
    fireAndForget(store->loadCredentials(), QStringLiteral("loading the stored credentials"));
    co_return store;
}

QCoro::Task<std::shared_ptr<PreferenceStore>> PreferenceStore::open(QString folder,
                                                                    QStringList secureKeys,
                                                                    QString keyringService) {
    co_return co_await open(std::move(folder), std::move(secureKeys),
                            systemKeyring(std::move(keyringService)));
}

PreferenceStore::~PreferenceStore() {
    for (auto& waiter : std::exchange(_loadWaiters, {})) waiter.complete(false);
}

QCoro::Task<> PreferenceStore::loadCredentials() {
    // The store is not kept for the load: letting it go deletes the secure store, whose end
    // ends the keyring call waited for here, and nothing of the store is touched after that.
    const std::weak_ptr<PreferenceStore> alive = weak_from_this();
    SecureStore& secure = *_secure;
    const QSet<QString> keys = _secureKeys;
    try {
        co_await secure.probe();
        if (alive.expired()) co_return;
        for (const QString& key : keys) {
            const std::optional<QString> value = co_await secure.read(key);
            if (alive.expired()) co_return;
            if (!value || _changedSecureKeys.contains(key)) continue;
            _secureValues.insert(key, *value);
        }
    } catch (const std::exception& e) {
        qCWarning(lcPreferenceStore).noquote()
            << QStringLiteral("the stored credentials could not be loaded: ") + e.what();
        if (alive.expired()) co_return;
        _secure.reset();
    }
    _credentialsLoaded = true;
    for (auto& waiter : std::exchange(_loadWaiters, {})) waiter.complete(true);
}

QCoro::Task<bool> PreferenceStore::credentialsLoaded() {
    if (_credentialsLoaded) co_return true;
    Completer<bool> loaded;
    _loadWaiters.push_back(loaded);
    // Named: g++ 12 destroys a temporary awaiter of a co_await expression twice.
    auto answer = loaded.future();
    co_return co_await answer;
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const {
    if (!containsKey(key)) return std::nullopt;
    const QString text =
        isSecure(key) ? _secureValues.value(key) : _settings->value(key).toString();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    warnUndecodable(key, "boolean");
    return std::nullopt;
}

std::optional<qint64> PreferenceStore::getInt(const QString& key) const {
    if (!containsKey(key)) return std::nullopt;
    const QString text =
        isSecure(key) ? _secureValues.value(key) : _settings->value(key).toString();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok) return value;
    warnUndecodable(key, "integer");
    return std::nullopt;
}

std::optional<QString> PreferenceStore::getString(const QString& key) const {
    if (isSecure(key)) {
        const auto it = _secureValues.constFind(key);
        return it == _secureValues.constEnd() ? std::nullopt : std::optional(*it);
    }
    if (!_settings->contains(key)) return std::nullopt;
    return _settings->value(key).toString();
}

std::optional<QStringList> PreferenceStore::getStringList(const QString& key) const {
    const std::optional<QString> text = getString(key);
    if (!text) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isArray()) {
        warnUndecodable(key, "list of texts");
        return std::nullopt;
    }
    QStringList values;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString()) {
            warnUndecodable(key, "list of texts");
            return std::nullopt;
        }
        values.append(value.toString());
    }
    return values;
}

bool PreferenceStore::containsKey(const QString& key) const {
    return isSecure(key) ? _secureValues.contains(key) : _settings->contains(key);
}

QStringList PreferenceStore::plainKeysWithPrefix(const QString& prefix) const {
    QStringList keys;
    for (const QString& key : _settings->allKeys()) {
        if (key.startsWith(prefix) && !isSecure(key)) keys.append(key);
    }
    return keys;
}

QCoro::Task<std::shared_ptr<SecureStore>> PreferenceStore::secureStore() {
    const std::shared_ptr<PreferenceStore> self = shared_from_this();
    co_await credentialsLoaded();
    // A copy: QCoro 0.8 moves from a non-const lvalue handed to co_return.
    co_return std::shared_ptr<SecureStore>(_secure);
}

QCoro::Task<bool> PreferenceStore::setBool(QString key, bool value) {
    co_return co_await setString(std::move(key),
                                 value ? QStringLiteral("true") : QStringLiteral("false"));
}

QCoro::Task<bool> PreferenceStore::setInt(QString key, qint64 value) {
    co_return co_await setString(std::move(key), QString::number(value));
}

QCoro::Task<bool> PreferenceStore::setString(QString key, QString value) {
    if (!isSecure(key)) co_return writeSetting(key, value);
    // Read back at once: a session must not depend on how fast the keyring answers.
    _secureValues.insert(key, value);
    _changedSecureKeys.insert(key);
    // The store is not kept alive for the write: when it goes, the load or the secure store
    // ends the write (false), and nothing here is touched after it.
    const bool loaded = co_await credentialsLoaded();
    if (!loaded || !_secure) co_return false;
    co_return co_await _secure->write(std::move(key), std::move(value));
}

QCoro::Task<bool> PreferenceStore::setStringList(QString key, QStringList value) {
    const QByteArray text =
        QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact);
    co_return co_await setString(std::move(key), QString::fromUtf8(text));
}

QCoro::Task<bool> PreferenceStore::remove(QString key) {
    if (!isSecure(key)) co_return writeSetting(key, QVariant());
    _secureValues.remove(key);
    _changedSecureKeys.insert(key);
    const bool loaded = co_await credentialsLoaded();
    if (!loaded || !_secure) co_return false;
    co_return co_await _secure->remove(std::move(key));
}

bool PreferenceStore::writeSetting(const QString& key, const QVariant& value) {
    if (value.isValid()) {
        _settings->setValue(key, value);
    } else {
        _settings->remove(key);
    }
    _settings->sync();
    if (_settings->status() != QSettings::NoError) {
        qCWarning(lcPreferenceStore).noquote() << QStringLiteral("writing %1 failed").arg(_file);
        return false;
    }
    if (QFile::exists(_file)) QFile::setPermissions(_file, kPrefsUserOnlyFile);
    return true;
}

}  // namespace framework
