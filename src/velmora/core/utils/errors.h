#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

// A text or value that does not have the form an operation reads; the text says what was met.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

}  // namespace velmora
