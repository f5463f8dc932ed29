#include "agent_benches/zareve/common/zareve_tool_schema.h"

namespace agent_benches {

framework::Json zareveToolObjectSchema(framework::Json required, framework::Json properties) {
    framework::Json schema = framework::Json::object();
    schema["type"] = "object";
    schema["additionalProperties"] = false;
    schema["required"] = std::move(required);
    schema["properties"] = std::move(properties);
    return schema;
}

}  // namespace agent_benches
