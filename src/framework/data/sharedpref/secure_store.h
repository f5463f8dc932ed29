#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "framework/data/sharedpref/keyring.h"

namespace framework {

// Credentials in the platform's keyring. A keyring call that does not answer within the answer
// limit, or that fails, means there is no usable keyring: a warning says so, and from then on
// the values (those the keyring gave or took so far included) live in a JSON file readable
// only by this user. A key the keyring does not hold is read from that file (written by a run
// without a keyring); a value the keyring takes leaves the file. A call still waiting for the
// keyring when the store goes ends then (a read with nullopt, a write or removal with false)
// without touching the store. UI thread only.
class SecureStore {
public:
    ~SecureStore();

    static constexpr std::chrono::milliseconds kAnswerLimit{3000};

    // Asks the keyring once (bounded by `answerLimit`); `fallbackFile` is used from the first
    // call it does not answer.
    static QCoro::Task<std::shared_ptr<SecureStore>> open(
        std::shared_ptr<Keyring> keyring, QString fallbackFile,
        std::chrono::milliseconds answerLimit = kAnswerLimit);
    // open() in two steps, for an owner that may let the store go while the keyring is asked:
    // create() asks nothing; probe() asks once, as open() does, and ends at once without
    // touching the store when the store goes first.
    static std::shared_ptr<SecureStore> create(std::shared_ptr<Keyring> keyring,
                                               QString fallbackFile,
                                               std::chrono::milliseconds answerLimit);
    QCoro::Task<> probe();
    // The system keyring under `service`.
    static QCoro::Task<std::shared_ptr<SecureStore>> open(QString service, QString fallbackFile);

    bool usesKeyring() const { return _keyring != nullptr; }

    QCoro::Task<std::optional<QString>> read(QString key);
    // True once the value is in the keyring or, without one, in the file.
    QCoro::Task<bool> write(QString key, QString value);
    QCoro::Task<bool> remove(QString key);

private:
    SecureStore(std::shared_ptr<Keyring> keyring, QString fallbackFile,
                std::chrono::milliseconds answerLimit);
    // The call's answer, or failed with "no answer" once the limit has passed; nullopt when the
    // store went first, after which the caller touches it no more.
    QCoro::Task<std::optional<KeyringCall::Result>> answerOf(std::unique_ptr<KeyringCall> call,
                                                             QString* text, QString* error);
    void useFallback(const QString& reason);
    bool dropFromFallback(const QString& key);
    void loadFallback();
    bool saveFallback();

    std::shared_ptr<Keyring> _keyring;  // none: the fallback file is in use
    QString _fallbackFile;
    std::chrono::milliseconds _answerLimit;
    // What the keyring holds as far as this process has seen, handed to the file when the
    // keyring stops answering.
    QHash<QString, QString> _known;
    QHash<QString, QString> _fallbackValues;
    // The parent of the calls waited for; the store deletes them when it goes, which ends the
    // waits.
    QObject _calls;
};

}  // namespace framework
