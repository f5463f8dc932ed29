#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

// A text or value that does not have the form an operation reads; the text says what was met.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// An argument that the operation refuses: "Invalid argument (<name>): <message>".
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const QString& name, const QString& message)
        : std::invalid_argument(
              QStringLiteral("Invalid argument (%1): %2").arg(name, message).toStdString()) {}
};

}  // namespace velmora
