#include "velmora/core/tool/tool_exceptions.h"

#include "framework/core/json/json_text_form.h"

namespace velmora {

ToolNotFoundException::ToolNotFoundException(QString toolName)
    : std::runtime_error(("ToolNotFoundException: " + toolName).toStdString()),
      _toolName(std::move(toolName)) {}

ToolValidationException::ToolValidationException(QString toolName, Json params)
    : std::runtime_error(("ToolValidationException: " + toolName +
                          " with params: " + framework::json::textForm(params))
                             .toStdString()),
      _toolName(std::move(toolName)),
      _params(std::move(params)) {}

}  // namespace velmora
