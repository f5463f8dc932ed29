#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/plugin/capability/scenario_capability_kind.h"
#include "velmora/core/scenario/plugin/capability/scenario_capability_provider.h"
#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"
#include "velmora/core/scenario/plugin/scenario_subject_ref.h"
#include "velmora/core/scenario/velmic_scenario.h"

namespace velmora {

// A scenario app resolved for a host bench: one provider per capability kind, in kind order,
// and the policy decision in force.
struct ScenarioAppComposition {
    using Providers =
        QList<std::pair<ScenarioCapabilityKind, std::shared_ptr<ScenarioCapabilityProvider>>>;

    VelmicScenario scenario;
    ScenarioPluginManifest manifest;
    ScenarioSubjectRef subject;
    QString workspaceId;  // the subject's
    Providers providers;
    ScenarioPolicyDecision policyDecision;

    // "scenarioId", "scenarioVersion", "manifest", "profileType", "profileId", "workspaceId",
    // "policyDecision", "providers" (kind name → {"id", "apiVersion", "owner"}), in this order.
    framework::Json toAuditSnapshot() const;
    // SHA-256 (64 lower-case hex digits) of the audit snapshot without "profileId", as compact
    // JSON in insertion order: the same app for another subject id has the same digest.
    QString auditDigest() const;
};

}  // namespace velmora
