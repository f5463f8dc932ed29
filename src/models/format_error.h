#pragma once

#include <QString>
#include <stdexcept>

namespace models {

// Text that does not have the form a reader needs; carries only its message.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

}  // namespace models
