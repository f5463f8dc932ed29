#pragma once

#include <QString>
#include <array>

namespace velmora {

// The seven capabilities a host bench gives a scenario app, in the order in which providers are
// resolved, stored and activated.
enum class ScenarioCapabilityKind {
    subject,
    workspace,
    bootstrap,
    delivery,
    renderer,
    policy,
    artifact
};

inline constexpr std::array<ScenarioCapabilityKind, 7> kScenarioCapabilityKinds{
    ScenarioCapabilityKind::subject,   ScenarioCapabilityKind::workspace,
    ScenarioCapabilityKind::bootstrap, ScenarioCapabilityKind::delivery,
    ScenarioCapabilityKind::renderer,  ScenarioCapabilityKind::policy,
    ScenarioCapabilityKind::artifact};

// The member name ("subject"), as manifests and audit snapshots write a kind.
QString scenarioCapabilityKindName(ScenarioCapabilityKind kind);
// "ScenarioCapabilityKind." and the member name.
QString toString(ScenarioCapabilityKind kind);

}  // namespace velmora
