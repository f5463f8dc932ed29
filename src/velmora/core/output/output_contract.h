#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/output/velmic_scenario_output_contract.h"

namespace velmora {

// What an output contract sends to the model.
//
// The provider's "response_format": none for a text contract; {"type": "json_object"} without
// schema and strictness; else {"type": "json_schema", "json_schema": {"name", "schema",
// "strict"}} named by the trimmed schema id, else `fallbackName`.
std::optional<framework::Json> toResponseFormat(const VelmicScenarioOutputContract& contract,
                                                const QString& fallbackName);
// The system-prompt instruction of a JSON contract; empty for a text contract.
QString toSystemInstruction(const VelmicScenarioOutputContract& contract);

// The contract that applies: the single message's, else the agent's, else the scenario's.
std::optional<VelmicScenarioOutputContract> resolveOutputContract(
    const std::optional<VelmicScenarioOutputContract>& agent,
    const std::optional<VelmicScenarioOutputContract>& scenario = std::nullopt,
    const std::optional<VelmicScenarioOutputContract>& singleMessage = std::nullopt);

}  // namespace velmora
