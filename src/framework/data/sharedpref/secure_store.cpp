#include "framework/data/sharedpref/secure_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <chrono>

#include "framework/core/json/json.h"
#include "framework/platform/atomic_file.h"

Q_LOGGING_CATEGORY(lcSecureStore, "framework.secure")

namespace framework {

namespace {

// A keyring that has not answered by then is taken as absent.
constexpr std::chrono::milliseconds kKeyringTimeout{5000};

constexpr QFileDevice::Permissions kUserOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kUserOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

struct KeychainResult {
    QKeychain::Error error = QKeychain::OtherError;
    QString errorString;
    QString text;
};

// Runs a job to its end (or the time limit); the job deletes itself afterwards.
QCoro::Task<KeychainResult> runKeychainJob(QKeychain::Job* job) {
    auto finished = qCoro(job, &QKeychain::Job::finished, kKeyringTimeout);
    job->start();
    const auto done = co_await std::move(finished);
    if (!done) co_return KeychainResult{QKeychain::OtherError, QStringLiteral("no answer"), {}};
    KeychainResult result{job->error(), job->errorString(), {}};
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job)) result.text = read->textData();
    co_return result;
}

bool keyringAnswered(QKeychain::Error error) {
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

}  // namespace

SecureStore::SecureStore(QString service, QString fallbackFile)
    : _service(std::move(service)), _fallbackFile(std::move(fallbackFile)) {}

QCoro::Task<std::shared_ptr<SecureStore>> SecureStore::open(QString service, QString fallbackFile) {
    std::shared_ptr<SecureStore> store(
        new SecureStore(std::move(service), std::move(fallbackFile)));
    auto* probe = new QKeychain::ReadPasswordJob(store->_service);
    probe->setKey(QStringLiteral("keyring-probe"));
    const KeychainResult answer = co_await runKeychainJob(probe);
    if (!keyringAnswered(answer.error)) {
        store->_keyring = false;
        qCWarning(lcSecureStore).noquote()
            << QStringLiteral(
                   "no keyring answers (%1); credentials are kept in %2, readable only "
                   "by this user")
                   .arg(answer.errorString, store->_fallbackFile);
        store->loadFallback();
    }
    co_return store;
}

QCoro::Task<std::optional<QString>> SecureStore::read(QString key) {
    if (!_keyring) {
        const auto it = _fallbackValues.constFind(key);
        co_return it == _fallbackValues.constEnd() ? std::nullopt : std::optional(*it);
    }
    auto* job = new QKeychain::ReadPasswordJob(_service);
    job->setKey(key);
    const KeychainResult r = co_await runKeychainJob(job);
    if (r.error == QKeychain::NoError) co_return r.text;
    if (r.error != QKeychain::EntryNotFound) {
        qCWarning(lcSecureStore).noquote()
            << QStringLiteral("reading %1 from the keyring failed: %2").arg(key, r.errorString);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> SecureStore::write(QString key, QString value) {
    if (!_keyring) {
        _fallbackValues.insert(key, value);
        co_return saveFallback();
    }
    auto* job = new QKeychain::WritePasswordJob(_service);
    job->setKey(key);
    job->setTextData(value);
    const KeychainResult r = co_await runKeychainJob(job);
    if (r.error != QKeychain::NoError) {
        qCWarning(lcSecureStore).noquote()
            << QStringLiteral("writing %1 to the keyring failed: %2").arg(key, r.errorString);
    }
    co_return r.error == QKeychain::NoError;
}

QCoro::Task<bool> SecureStore::remove(QString key) {
    if (!_keyring) {
        _fallbackValues.remove(key);
        co_return saveFallback();
    }
    auto* job = new QKeychain::DeletePasswordJob(_service);
    job->setKey(key);
    const KeychainResult r = co_await runKeychainJob(job);
    co_return keyringAnswered(r.error);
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
            _fallbackValues.insert(QString::fromStdString(it.key()),
                                   QString::fromStdString(it.value().get<std::string>()));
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
