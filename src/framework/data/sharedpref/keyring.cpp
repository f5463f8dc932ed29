#include "framework/data/sharedpref/keyring.h"

#include <qt6keychain/keychain.h>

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

class SystemKeyring : public Keyring {
public:
    explicit SystemKeyring(QString service) : _service(std::move(service)) {}

    std::unique_ptr<KeyringCall> read(const QString& key) override {
        auto* job = new QKeychain::ReadPasswordJob(_service);
        job->setKey(key);
        return start(job);
    }
    std::unique_ptr<KeyringCall> write(const QString& key, const QString& value) override {
        auto* job = new QKeychain::WritePasswordJob(_service);
        job->setKey(key);
        job->setTextData(value);
        return start(job);
    }
    std::unique_ptr<KeyringCall> remove(const QString& key) override {
        auto* job = new QKeychain::DeletePasswordJob(_service);
        job->setKey(key);
        return start(job);
    }

private:
    // The job deletes itself when it finishes; a call deleted before that hears nothing.
    static std::unique_ptr<KeyringCall> start(QKeychain::Job* job) {
        auto call = std::make_unique<KeyringCall>();
        QObject::connect(job, &QKeychain::Job::finished, call.get(),
                         [call = call.get()](QKeychain::Job* finished) {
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
                                     call->answer(KeyringCall::Result::failed, {},
                                                  finished->errorString());
                                     break;
                             }
                         });
        job->start();
        return call;
    }

    QString _service;
};

}  // namespace

std::shared_ptr<Keyring> systemKeyring(QString service) {
    return std::make_shared<SystemKeyring>(std::move(service));
}

}  // namespace framework
