#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace velmora {

// A refused todo-list operation ("Todo item not found: <id>", "Todo list is full (maximum 100
// items)"). Its text form, which the todo tools report, is "Exception: " and the message.
class TodoListException : public std::runtime_error {
public:
    explicit TodoListException(QString message)
        : std::runtime_error(message.toStdString()), _message(std::move(message)) {}
    const QString& message() const { return _message; }
    QString textForm() const { return QStringLiteral("Exception: ") + _message; }

private:
    QString _message;
};

// The text a todo failure is reported with: a TodoListException's text form, another
// exception's what().
QString todoFailureText(const std::exception_ptr& error);

}  // namespace velmora
