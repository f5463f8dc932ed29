#pragma once

#include <QCoroTask>
#include <QString>

#include "framework/core/json/json.h"
#include "velmora/core/tool/tool_context.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace velmora {

using framework::Json;

// A capability an agent can call. The tool manager calls `validateParameters` first and
// `execute` only when it answered true. A failure is an error result; only a parameter of the
// wrong JSON type (a JsonTypeError from `validateParameters`) and faults a tool does not catch
// leave a call as exceptions.
class ToolDefinition {
public:
    virtual ~ToolDefinition() = default;

    // Lower-case ASCII letters and "_": the name the model calls it by.
    virtual QString id() const = 0;
    virtual QString description() const = 0;
    // {"type": "object", "properties": {…}, "required": […]}, sent to the model verbatim.
    virtual Json inputSchema() const = 0;
    virtual bool validateParameters(const Json& params) const = 0;
    virtual QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) = 0;

    // {"type": "function", "function": {"name", "description", "parameters"}}.
    virtual Json toOpenAIFunction() const;
};

}  // namespace velmora
