#pragma once

#include <QString>
#include <stdexcept>

namespace framework {

// An operation was asked of an object in a state that cannot serve it.
class StateError : public std::runtime_error {
public:
    explicit StateError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Reading or writing a file failed; the text names the path.
class IoError : public std::runtime_error {
public:
    explicit IoError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

}  // namespace framework
