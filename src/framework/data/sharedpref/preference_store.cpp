#include "framework/data/sharedpref/preference_store.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>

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

PreferenceStore::PreferenceStore(const QString& folder, QStringList secureKeys,
                                 std::shared_ptr<SecureStore> secure)
    : _file(QDir(folder).filePath(QStringLiteral("settings.ini"))),
      _settings(std::make_unique<QSettings>(_file, QSettings::IniFormat)),
      _secureKeys(secureKeys.begin(), secureKeys.end()),
      _secure(std::move(secure)) {}

QCoro::Task<std::shared_ptr<PreferenceStore>> PreferenceStore::open(QString folder,
                                                                    QStringList secureKeys,
                                                                    QString keyringService) {
    // Answer caches and account data sit here: keep them from other users of the machine.
    QDir().mkpath(folder);
    QFile::setPermissions(folder, kPrefsUserOnlyFolder);
    auto secure = co_await SecureStore::open(
        std::move(keyringService), QDir(folder).filePath(QStringLiteral("credentials.json")));
    std::shared_ptr<PreferenceStore> store(
        new PreferenceStore(folder, secureKeys, std::move(secure)));
    for (const QString& key : secureKeys) {
        if (auto value = co_await store->_secure->read(key))
            store->_secureValues.insert(key, *value);
    }
    co_return store;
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

bool PreferenceStore::containsKey(const QString& key) const {
    return isSecure(key) ? _secureValues.contains(key) : _settings->contains(key);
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
    // A keyring write nobody waits for can outlast the store's owner: keep the store alive.
    const std::shared_ptr<PreferenceStore> self = shared_from_this();
    const bool ok = co_await _secure->write(key, value);
    if (ok) _secureValues.insert(key, value);
    co_return ok;
}

QCoro::Task<bool> PreferenceStore::remove(QString key) {
    if (!isSecure(key)) co_return writeSetting(key, QVariant());
    const std::shared_ptr<PreferenceStore> self = shared_from_this();
    const bool ok = co_await _secure->remove(key);
    if (ok) _secureValues.remove(key);
    co_return ok;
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
