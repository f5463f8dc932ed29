#pragma once

#include <QString>
#include <memory>

#include "velmora/core/scenario/plugin/capability/scenario_capability_kind.h"
#include "velmora/core/tool/tool_access_policy.h"

namespace velmora {
class ScenarioCapabilityRegistry;
struct ScenarioPluginManifest;
}  // namespace velmora

namespace agent_benches {

// The research bench's side of the scenario-app framework: its seven capability providers,
// the contract of the "scholar-bench" manifest and its fixed tool access policy.
class ScholarBenchContract {
public:
    ScholarBenchContract() = delete;

    // The provider id the bench serves for a capability kind.
    static QString providerId(velmora::ScenarioCapabilityKind kind);
    // Read-only file tools, the dataset profile, skills, subagents and draft delivery only.
    static velmora::ToolAccessPolicy baselinePolicy();
};

// A new registry of the seven providers, in kind order: each supports the domain "research"
// (owner "scenario", API version 1) and grants a lease under its id that releases nothing; the
// policy provider allows with "scholar_draft_only".
std::shared_ptr<velmora::ScenarioCapabilityRegistry> createScholarScenarioCapabilityRegistry();

// Throws framework::StateError "scholar_bench.manifest_contract_invalid" unless the domain is
// "research", the profile type "project" and the host scope "assistant-desktop", then
// "scholar_bench.provider_not_allowed:<kind>" for the first kind whose entry is not the bench's
// provider id. Entries under other keys are not looked at.
void validateScholarManifest(const velmora::ScenarioPluginManifest& manifest);

}  // namespace agent_benches
