#pragma once

#include <QString>
#include <stdexcept>

namespace models {

// A shipped harness catalog or suite manifest that this client cannot use. `code` is stable and
// machine-readable; what() is "HarnessBundledManifestException(<code>): <message>".
class HarnessBundledManifestException : public std::runtime_error {
public:
    HarnessBundledManifestException(QString code, QString message)
        : std::runtime_error((QStringLiteral("HarnessBundledManifestException(") + code +
                              QStringLiteral("): ") + message)
                                 .toStdString()),
          _code(std::move(code)),
          _message(std::move(message)) {}

    const QString& code() const { return _code; }
    const QString& message() const { return _message; }

private:
    QString _code;
    QString _message;
};

}  // namespace models
