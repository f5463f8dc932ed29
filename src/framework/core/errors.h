#pragma once

#include <QString>
#include <exception>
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

// A lookup by id found nothing; the text names what was looked for.
class NotFoundError : public std::runtime_error {
public:
    explicit NotFoundError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The text of a caught failure: what() of a std::exception, else "unknown error".
inline QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace framework
