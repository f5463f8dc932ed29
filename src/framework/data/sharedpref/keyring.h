#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QDBusConnection;

namespace framework {

// One call to the platform keyring. It answers at most once, through `answered`, and may never
// answer (a keyring waiting for the user to create or unlock it). The caller owns the object
// and deletes it when it stops waiting, answered or not.
class KeyringCall : public QObject {
    Q_OBJECT
public:
    enum class Result { done, notFound, failed };

    bool hasAnswered() const { return _answered; }
    Result result() const { return _result; }
    // A read's value.
    const QString& text() const { return _text; }
    const QString& errorString() const { return _errorString; }

    // Records the answer and emits `answered`; later answers are ignored.
    void answer(Result result, QString text = {}, QString errorString = {});

Q_SIGNALS:
    void answered();

private:
    bool _answered = false;
    Result _result = Result::failed;
    QString _text;
    QString _errorString;
};

// The platform keyring as the secure store uses it. Each call starts at once. UI thread only.
class Keyring {
public:
    virtual ~Keyring() = default;
    virtual std::unique_ptr<KeyringCall> read(const QString& key) = 0;
    virtual std::unique_ptr<KeyringCall> write(const QString& key, const QString& value) = 0;
    virtual std::unique_ptr<KeyringCall> remove(const QString& key) = 0;
};

// The desktop's Secret Service (through qtkeychain), entries under `service`. Each call first
// looks at `bus`, the session bus qtkeychain talks to: when it is not connected there is no
// keyring, and the call has failed ("no session bus") before it is returned.
std::shared_ptr<Keyring> systemKeyring(QString service, const QDBusConnection& bus);
// Over the process's session bus.
std::shared_ptr<Keyring> systemKeyring(QString service);

}  // namespace framework
