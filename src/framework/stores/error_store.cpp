#include "framework/stores/error_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcErrorStore, "framework.stores.error")

namespace framework {

ErrorStore::ErrorStore(QObject* parent) : QObject(parent) {
    _resetTimer.setSingleShot(true);
    _resetTimer.setInterval(kResetDelayMs);
    connect(&_resetTimer, &QTimer::timeout, this, [this] { reset(); });
    // Messages written while a reset is pending are cleared by that same reset.
    _resetReaction = connect(this, &ErrorStore::errorMessageChanged, this, [this] {
        if (!_resetTimer.isActive()) _resetTimer.start();
    });
}

void ErrorStore::setErrorMessage(const QString& message) {
    if (message == _errorMessage) return;
    _errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void ErrorStore::reset(const QString&) {
    qCDebug(lcErrorStore) << "calling reset";
    setErrorMessage(QString());
}

void ErrorStore::dispose() {
    disconnect(_resetReaction);
    _resetTimer.stop();
}

}  // namespace framework
