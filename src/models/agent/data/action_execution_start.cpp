#include "models/agent/data/action_execution_start.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kActionExecutionStartFields = json::fields<ActionExecutionStart>(
    "ActionExecutionStart", json::required("action", &ActionExecutionStart::action));

ActionExecutionStart ActionExecutionStart::fromJson(const framework::Json& j) {
    return kActionExecutionStartFields.decode(j);
}

framework::Json ActionExecutionStart::toJson() const {
    return kActionExecutionStartFields.encode(*this);
}

}  // namespace models
