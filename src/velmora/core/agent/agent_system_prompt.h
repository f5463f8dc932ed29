#pragma once

#include <QString>
#include <optional>

#include "velmora/core/output/velmic_scenario_output_contract.h"

namespace velmora {

struct VelmicAgent;

// The data-provenance citation rules for agents that write files: a fixed text read from the
// asset "assets/agents/data_provenance_citation.md", beginning and ending with a line break.
// Throws IoError when the asset cannot be read.
const QString& dataProvenanceCitationBlock();

// The system prompt of an agent run: the agent's own prompt (when not empty), the citation
// block (when the agent's tools include "write_file") and the contract's instruction (when not
// empty), joined by "\n"; none when no block applies.
std::optional<QString> buildAgentSystemPrompt(
    const VelmicAgent& agent, const std::optional<VelmicScenarioOutputContract>& contract);

}  // namespace velmora
