#pragma once

#include "framework/core/json/json.h"
#include "models/agent/data/agent_action.h"
#include "models/agent/data/process_data.h"

namespace models {

// The payload of "ActionExecutionStartEvent".
struct ActionExecutionStart : ProcessData {
    AgentAction action;

    static ActionExecutionStart fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ActionExecutionStart&) const = default;
};

}  // namespace models
