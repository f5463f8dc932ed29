#include "framework/data/sharedpref/keyring.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <functional>

namespace framework {

void KeyringCall::answer(Result result, QString text, QString errorString) {
    if (_answered) return;
    _answered = true;
    _result = result;
    _text = std::move(text);
    _errorString = std::move(errorString);
    Q_EMIT answered();
}

namespace {

// Asks the Secret Service whether its "default" alias names a collection; `answer` gets false
// only when the service says it names none ("/"). A storing call on such a desktop makes the
// keyring prompt the user to create one.
void askForDefaultCollection(const QDBusConnection& bus, QObject* context,
                             std::function<void(bool)> answer) {
    QDBusMessage readAlias = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    readAlias << QStringLiteral("default");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(readAlias), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                         // No Secret Service to ask: qtkeychain reports that itself.
                         answer(reply.isError() || reply.value().path() != QLatin1String("/"));
                     });
}

class SystemKeyring : public Keyring {
public:
    SystemKeyring(QString service, QDBusConnection bus)
        : _service(std::move(service)), _bus(std::move(bus)) {}

    std::unique_ptr<KeyringCall> read(const QString& key) override {
        return start(_bus, [service = _service, key] {
            auto* job = new QKeychain::ReadPasswordJob(service);
            job->setKey(key);
            return job;
        });
    }
    std::unique_ptr<KeyringCall> write(const QString& key, const QString& value) override {
        return start(_bus, [service = _service, key, value] {
            auto* job = new QKeychain::WritePasswordJob(service);
            job->setKey(key);
            job->setTextData(value);
            return job;
        });
    }
    std::unique_ptr<KeyringCall> remove(const QString& key) override {
        return start(_bus, [service = _service, key] {
            auto* job = new QKeychain::DeletePasswordJob(service);
            job->setKey(key);
            return job;
        });
    }

private:
    // Without a default collection nothing goes to the keyring: the call fails, so the secure
    // store keeps its values in its own file instead of the desktop asking for a new keyring.
    // The job is made only once that is known and deletes itself when it finishes; a call
    // deleted before that hears nothing. Without a bus nothing would ever answer: the call
    // fails at once, so the store needs no wait to know.
    static std::unique_ptr<KeyringCall> start(const QDBusConnection& bus,
                                              std::function<QKeychain::Job*()> makeJob) {
        auto call = std::make_unique<KeyringCall>();
        if (!bus.isConnected()) {
            call->answer(KeyringCall::Result::failed, {}, QStringLiteral("no session bus"));
            return call;
        }
        askForDefaultCollection(bus, call.get(), [call = call.get(), makeJob](bool hasDefault) {
            if (!hasDefault) {
                call->answer(KeyringCall::Result::failed, {},
                             QStringLiteral("the keyring has no default collection"));
                return;
            }
            run(makeJob(), call);
        });
        return call;
    }

    static void run(QKeychain::Job* job, KeyringCall* call) {
        QObject::connect(job, &QKeychain::Job::finished, call, [call](QKeychain::Job* finished) {
            QString text;
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                text = read->textData();
            switch (finished->error()) {
                case QKeychain::NoError:
                    call->answer(KeyringCall::Result::done, text);
                    break;
                case QKeychain::EntryNotFound:
                    call->answer(KeyringCall::Result::notFound);
                    break;
                default:
                    call->answer(KeyringCall::Result::failed, {}, finished->errorString());
                    break;
            }
        });
        job->start();
    }

    QString _service;
    QDBusConnection _bus;
};

}  // namespace

std::shared_ptr<Keyring> systemKeyring(QString service, const QDBusConnection& bus) {
    return std::make_shared<SystemKeyring>(std::move(service), bus);
}

std::shared_ptr<Keyring> systemKeyring(QString service) {
    return systemKeyring(std::move(service), QDBusConnection::sessionBus());
}

}  // namespace framework
