#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace framework {

// Holds the text of a store's last failed request for a moment: 200 ms after the first change
// the message is cleared again. Each owner keeps its own; the locator builds a new one on every
// lookup.
class ErrorStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        QString errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)

public:
    static constexpr int kResetDelayMs = 200;

    explicit ErrorStore(QObject* parent = nullptr);

    const QString& errorMessage() const { return _errorMessage; }
    void setErrorMessage(const QString& message);

    // Clears the message; the argument is not used.
    void reset(const QString& value = {});
    // Stops the timed reset: a message written afterwards stays.
    void dispose();

Q_SIGNALS:
    void errorMessageChanged();

private:
    QString _errorMessage;
    QTimer _resetTimer;
    QMetaObject::Connection _resetReaction;
};

}  // namespace framework
