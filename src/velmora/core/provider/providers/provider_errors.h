#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

// A failed chat call as the user reads it; its text form is "Exception: " and the message.
class ProviderException : public std::runtime_error {
public:
    explicit ProviderException(const QString& message)
        : std::runtime_error(message.toStdString()), _message(message) {}
    const QString& message() const { return _message; }
    QString textForm() const { return QStringLiteral("Exception: ") + _message; }

private:
    QString _message;
};

// An operation this client or manager does not offer ("UnimplementedError: " and the message).
class UnimplementedError : public std::runtime_error {
public:
    explicit UnimplementedError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// A content part a conversion cannot send ("Unknown content type: " and its type name).
class UnsupportedOperationError : public std::runtime_error {
public:
    explicit UnsupportedOperationError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// An argument of a call that cannot be sent; names the argument.
class InvalidArgumentError : public std::runtime_error {
public:
    InvalidArgumentError(const QString& argument, const QString& message)
        : std::runtime_error(
              QStringLiteral("Invalid argument (%1): %2").arg(argument, message).toStdString()) {}
};

}  // namespace velmora
