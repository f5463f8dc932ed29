#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/data/agent_action.h"
#include "models/agent/data/agent_action_status.h"
#include "models/agent/data/process_data.h"

namespace models {

// The payload of "ActionExecutionResultEvent".
struct ActionExecutionResult : ProcessData {
    AgentAction action;
    AgentActionStatus actionStatus;
    QString runningTime;

    static ActionExecutionResult fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ActionExecutionResult&) const = default;
};

}  // namespace models
