#pragma once

#include "framework/core/json/json.h"

namespace agent_benches {

// A tool argument object's JSON Schema with its keys in the order the model is shown them:
// "type" "object", "additionalProperties" false, "required", "properties".
framework::Json zareveToolObjectSchema(framework::Json required, framework::Json properties);

}  // namespace agent_benches
