#pragma once

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "framework/data/sharedpref/secure_store.h"

namespace framework {

// The application's key-value preferences: booleans, integers and texts that survive restarts,
// in a settings file under the application's data location. The keys named at open() live in
// the secure credential store instead, under the same names; their values are read once at
// open() and kept in step with every write, so reads never wait. UI thread only.
class PreferenceStore : public std::enable_shared_from_this<PreferenceStore> {
public:
    // Opens (and creates) the store in `folder`, which becomes readable only by this user.
    static QCoro::Task<std::shared_ptr<PreferenceStore>> open(QString folder,
                                                              QStringList secureKeys,
                                                              QString keyringService);
    // "preferences" under the application's data location.
    static QString defaultFolder();

    // Absent keys give nullopt; so does a stored value of another type (with a warning).
    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    bool containsKey(const QString& key) const;

    // Each answers whether the value reached its store.
    QCoro::Task<bool> setBool(QString key, bool value);
    QCoro::Task<bool> setInt(QString key, qint64 value);
    QCoro::Task<bool> setString(QString key, QString value);
    QCoro::Task<bool> remove(QString key);

    bool credentialsInKeyring() const { return _secure->usesKeyring(); }

private:
    PreferenceStore(const QString& folder, QStringList secureKeys,
                    std::shared_ptr<SecureStore> secure);
    bool isSecure(const QString& key) const { return _secureKeys.contains(key); }
    bool writeSetting(const QString& key, const QVariant& value);

    QString _file;
    std::unique_ptr<QSettings> _settings;
    QSet<QString> _secureKeys;
    std::shared_ptr<SecureStore> _secure;
    QHash<QString, QString> _secureValues;
};

}  // namespace framework
