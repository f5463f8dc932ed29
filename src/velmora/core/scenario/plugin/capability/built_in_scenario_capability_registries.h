#pragma once

#include "velmora/core/scenario/plugin/capability/scenario_capability_registry.h"

namespace velmora {

// The framework's two provider sets: seven providers with ids "velmora." + set name + "." +
// kind name + ".v1", owner "velmora", apiVersion 1, one domain; registered subject, workspace,
// bootstrap, delivery, renderer, artifact, then the policy provider.

// The card-workflow studio's set "creative-studio" for the domain "creative-studio"; its policy
// allows, "creative_studio_draft_only".
ScenarioCapabilityRegistry createCreativeStudioScenarioCapabilityRegistry();
// The knowledge-library authoring bench's set "zareve-authoring" for the domain "zareve-bench";
// its policy allows, "zareve_authoring_draft_only".
ScenarioCapabilityRegistry createZareveAuthoringScenarioCapabilityRegistry();

}  // namespace velmora
