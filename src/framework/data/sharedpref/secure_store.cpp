#include "framework/data/sharedpref/secure_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#include "framework/core/json/json.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/owner_bound.h"

Q_LOGGING_CATEGORY(lcSecureStore, "framework.secure")

namespace framework {

namespace {

constexpr QFileDevice::Permissions kUserOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kUserOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

const QString kProbeKey = QStringLiteral("keyring-probe");

}  // namespace

SecureStore::SecureStore(std::shared_ptr<Keyring> keyring, QString fallbackFile,
                         std::chrono::milliseconds answerLimit)
    : _keyring(std::move(keyring)),
      _fallbackFile(std::move(fallbackFile)),
      _answerLimit(answerLimit) {}

SecureStore::~SecureStore() {
    // Each deletion resumes the coroutine waiting on that call, which ends without the store.
    while (!_calls.children().isEmpty()) delete _calls.children().constFirst();
}

QCoro::Task<std::shared_ptr<SecureStore>> SecureStore::open(std::shared_ptr<Keyring> keyring,
                                                            QString fallbackFile,
                                                            std::chrono::milliseconds answerLimit) {
    std::shared_ptr<SecureStore> store =
        create(std::move(keyring), std::move(fallbackFile), answerLimit);
    co_await store->probe();
    co_return store;
}

std::shared_ptr<SecureStore> SecureStore::create(std::shared_ptr<Keyring> keyring,
                                                 QString fallbackFile,
                                                 std::chrono::milliseconds answerLimit) {
    std::shared_ptr<SecureStore> store(
        new SecureStore(std::move(keyring), std::move(fallbackFile), answerLimit));
    store->loadFallback();
    return store;
}

QCoro::Task<> SecureStore::probe() {
    QString error;
    const std::optional<KeyringCall::Result> answer =
        co_await answerOf(_keyring->read(kProbeKey), nullptr, &error);
    // No answer: the store went meanwhile.
    if (answer == KeyringCall::Result::failed) useFallback(error);
}

QCoro::Task<std::shared_ptr<SecureStore>> SecureStore::open(QString service, QString fallbackFile) {
    co_return co_await open(systemKeyring(std::move(service)), std::move(fallbackFile));
}

QCoro::Task<std::optional<KeyringCall::Result>> SecureStore::answerOf(
    std::unique_ptr<KeyringCall> call, QString* text, QString* error) {
    KeyringCall* pending = call.release();
    pending->setParent(&_calls);
    if (!pending->hasAnswered()) {
        // The limit is the call's answer, so one wait covers both.
        QTimer::singleShot(_answerLimit, pending, [pending, limit = _answerLimit] {
            pending->answer(KeyringCall::Result::failed, {},
                            QStringLiteral("no answer within %1 ms").arg(limit.count()));
        });
        auto answered = signalOrGone(pending, &KeyringCall::answered);
        if (!co_await std::move(answered)) co_return std::nullopt;  // deleted by the store's end
    }
    if (text) *text = pending->text();
    *error = pending->errorString();
    const KeyringCall::Result result = pending->result();
    // Deleted later: this coroutine resumes inside an event the call itself receives.
    pending->deleteLater();
    co_return result;
}

QCoro::Task<std::optional<QString>> SecureStore::read(QString key) {
    if (_keyring) {
        QString text, error;
        const auto result = co_await answerOf(_keyring->read(key), &text, &error);
        if (!result) co_return std::nullopt;
        if (result == KeyringCall::Result::done) {
            _known.insert(key, text);
            co_return text;
        }
        if (result == KeyringCall::Result::notFound) {
            _known.remove(key);
        } else {
            useFallback(QStringLiteral("reading %1: %2").arg(key, error));
        }
    }
    // Also what went to the file while an earlier run had no keyring.
    const auto it = _fallbackValues.constFind(key);
    co_return it == _fallbackValues.constEnd() ? std::nullopt : std::optional(*it);
}

QCoro::Task<bool> SecureStore::write(QString key, QString value) {
    if (_keyring) {
        QString error;
        const auto result = co_await answerOf(_keyring->write(key, value), nullptr, &error);
        if (!result) co_return false;
        if (result == KeyringCall::Result::done) {
            _known.insert(key, value);
            co_return dropFromFallback(key);
        }
        useFallback(QStringLiteral("writing %1: %2").arg(key, error));
    }
    _fallbackValues.insert(key, value);
    co_return saveFallback();
}

QCoro::Task<bool> SecureStore::remove(QString key) {
    if (_keyring) {
        QString error;
        const auto result = co_await answerOf(_keyring->remove(key), nullptr, &error);
        if (!result) co_return false;
        if (result != KeyringCall::Result::failed) {
            _known.remove(key);
            co_return dropFromFallback(key);
        }
        useFallback(QStringLiteral("removing %1: %2").arg(key, error));
    }
    _fallbackValues.remove(key);
    co_return saveFallback();
}

void SecureStore::useFallback(const QString& reason) {
    if (!_keyring) return;
    _keyring.reset();
    qCWarning(lcSecureStore).noquote()
        << QStringLiteral(
               "no keyring answers (%1); credentials are kept in %2, readable only by this user")
               .arg(reason, _fallbackFile);
    // What this process took from the keyring is newer than the file's copy.
    for (auto it = _known.constBegin(); it != _known.constEnd(); ++it) {
        _fallbackValues.insert(it.key(), it.value());
    }
    if (!_known.isEmpty()) saveFallback();
}

bool SecureStore::dropFromFallback(const QString& key) {
    // An older copy in the file must not come back once the keyring holds the value.
    return !_fallbackValues.remove(key) || saveFallback();
}

void SecureStore::loadFallback() {
    QFile file(_fallbackFile);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSecureStore).noquote() << QStringLiteral("cannot read ") + _fallbackFile;
        return;
    }
    const auto parsed = json::tryParse(file.readAll());
    if (!parsed || !parsed->is_object()) {
        qCWarning(lcSecureStore).noquote()
            << QStringLiteral("%1 is not a credential file; its values are ignored")
                   .arg(_fallbackFile);
        return;
    }
    for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        if (it.value().is_string()) {
            _fallbackValues.insert(framework::json::utf8Text(it.key()),
                                   framework::json::utf8Text(it.value().get<std::string>()));
        }
    }
}

bool SecureStore::saveFallback() {
    Json all = Json::object();
    for (auto it = _fallbackValues.constBegin(); it != _fallbackValues.constEnd(); ++it) {
        all[it.key().toStdString()] = it.value();
    }
    try {
        // The folder is the user's alone, so the file is never readable by others, not even
        // between its writing and the permission change.
        const QString folder = QFileInfo(_fallbackFile).absolutePath();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, kUserOnlyFolder);
        writeFileAtomically(_fallbackFile, json::dumpUtf8(all));
        return QFile::setPermissions(_fallbackFile, kUserOnlyFile);
    } catch (const std::exception& e) {
        qCWarning(lcSecureStore).noquote() << QString::fromUtf8(e.what());
        return false;
    }
}

}  // namespace framework
