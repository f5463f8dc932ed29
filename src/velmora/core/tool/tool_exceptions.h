#pragma once

#include <QString>
#include <stdexcept>

#include "framework/core/json/json.h"

namespace velmora {

using framework::Json;

// No tool is registered under the id. what(): "ToolNotFoundException: <name>".
class ToolNotFoundException : public std::runtime_error {
public:
    explicit ToolNotFoundException(QString toolName);
    const QString& toolName() const { return _toolName; }

private:
    QString _toolName;
};

// `validateParameters` refused the call. what(): "ToolValidationException: <name> with params:
// {key: value, …}", the parameters in their text form.
class ToolValidationException : public std::runtime_error {
public:
    ToolValidationException(QString toolName, Json params);
    const QString& toolName() const { return _toolName; }
    const Json& params() const { return _params; }

private:
    QString _toolName;
    Json _params;
};

}  // namespace velmora
