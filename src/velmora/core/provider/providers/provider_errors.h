#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace velmora {

// What went wrong in a failed chat call, whatever the vendor's wording: the transfer timed out,
// the connection failed, or the server answered (with its HTTP status, when one is known).
enum class ProviderFailureKind { response, timeout, connection };

// A failed chat call as the user reads it; its text form is "Exception: " and the message.
class ProviderException : public std::runtime_error {
public:
    explicit ProviderException(const QString& message,
                               ProviderFailureKind kind = ProviderFailureKind::response,
                               std::optional<int> status = std::nullopt)
        : std::runtime_error(message.toStdString()),
          _message(message),
          _kind(kind),
          _status(status) {}
    const QString& message() const { return _message; }
    QString textForm() const { return QStringLiteral("Exception: ") + _message; }
    ProviderFailureKind kind() const { return _kind; }
    // The HTTP status of the answer (or the one an error event in a stream names).
    std::optional<int> status() const { return _status; }
    void classify(ProviderFailureKind kind, std::optional<int> status) {
        _kind = kind;
        _status = status;
    }

private:
    QString _message;
    ProviderFailureKind _kind;
    std::optional<int> _status;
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
