#pragma once

#include <QString>
#include <stdexcept>

#include "framework/core/json/json.h"

namespace agent_benches {

// An operation the preview's state does not allow; what() is the code ("session_disposed").
class CreativeWorkflowStateError : public std::logic_error {
public:
    explicit CreativeWorkflowStateError(const QString& code)
        : std::logic_error(code.toStdString()) {}
    QString code() const { return QString::fromUtf8(what()); }
};

// An answer the active node refuses; names the argument and carries the refused value. what()
// is the message (a code such as "slider_answer_invalid").
class CreativeWorkflowArgumentError : public std::invalid_argument {
public:
    CreativeWorkflowArgumentError(const QString& name, framework::Json invalidValue,
                                  const QString& message)
        : std::invalid_argument(message.toStdString()),
          _name(name),
          _invalidValue(std::move(invalidValue)) {}
    const QString& name() const { return _name; }
    const framework::Json& invalidValue() const { return _invalidValue; }

private:
    QString _name;
    framework::Json _invalidValue;
};

// A node whose data has members of the wrong type (a select option that is no object).
class CreativeWorkflowTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace agent_benches
