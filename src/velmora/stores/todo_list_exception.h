#pragma once

#include <QString>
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

}  // namespace velmora
