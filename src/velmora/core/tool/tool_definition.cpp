#include "velmora/core/tool/tool_definition.h"

namespace velmora {

Json ToolDefinition::toOpenAIFunction() const {
    return Json{
        {"type", "function"},
        {"function",
         Json{{"name", id()}, {"description", description()}, {"parameters", inputSchema()}}}};
}

}  // namespace velmora
