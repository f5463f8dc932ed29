#include "models/agent/data/action_execution_result.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kActionExecutionResultFields = json::fields<ActionExecutionResult>(
    "ActionExecutionResult", json::required("action", &ActionExecutionResult::action),
    json::required("actionStatus", &ActionExecutionResult::actionStatus),
    json::required("runningTime", &ActionExecutionResult::runningTime));

ActionExecutionResult ActionExecutionResult::fromJson(const framework::Json& j) {
    return kActionExecutionResultFields.decode(j);
}

framework::Json ActionExecutionResult::toJson() const {
    return kActionExecutionResultFields.encode(*this);
}

}  // namespace models
