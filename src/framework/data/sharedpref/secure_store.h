#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace framework {

// Credentials in the platform's keyring (Secret Service through qtkeychain). Where no keyring
// answers, a warning says so and the values live in a JSON file readable only by this user.
class SecureStore {
public:
    // Asks the keyring once; `fallbackFile` is used only when it does not answer.
    static QCoro::Task<std::shared_ptr<SecureStore>> open(QString service, QString fallbackFile);

    bool usesKeyring() const { return _keyring; }

    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<bool> write(QString key, QString value);
    QCoro::Task<bool> remove(QString key);

private:
    SecureStore(QString service, QString fallbackFile);
    void loadFallback();
    bool saveFallback();

    QString _service;
    QString _fallbackFile;
    bool _keyring = true;
    QHash<QString, QString> _fallbackValues;
};

}  // namespace framework
