#pragma once

#include "framework/core/json/json.h"
#include "models/agent/data/agent_plan.h"
#include "models/agent/data/process_data.h"

namespace models {

// The payload of "AgentProcessPlanFormulatedEvent".
struct PlanFormulated : ProcessData {
    AgentPlan plan;

    static PlanFormulated fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const PlanFormulated&) const = default;
};

}  // namespace models
