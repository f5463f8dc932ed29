#include "velmora/core/scenario/plugin/scenario_subject_preflight.h"

#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"
#include "velmora/core/scenario/plugin/scenario_subject_ref.h"

namespace velmora {

ScenarioSubjectPreflightResult ScenarioSubjectPreflight::validate(
    const ScenarioPluginManifest& manifest, const ScenarioSubjectRef& subject,
    bool workspaceReady) const {
    const auto failure = [](const char* code, const char* message) {
        return ScenarioSubjectPreflightResult{QString::fromLatin1(code),
                                              QString::fromLatin1(message)};
    };
    if (!_catalog.supports(manifest)) {
        return failure("invalid_scenario_domain_contract",
                       "Scenario domain does not support its declared profileType.");
    }
    if (!subject.isValid()) {
        return failure("subject_unavailable", "Current domain subject is unavailable.");
    }
    if (subject.profileType != manifest.profileType) {
        return failure("subject_type_mismatch",
                       "Resolved profileType does not match the Scenario manifest.");
    }
    if (!workspaceReady || subject.workspaceId.trimmed().isEmpty()) {
        return failure("workspace_unavailable",
                       "A resolved subject workspace is required before execution.");
    }
    return {};
}

}  // namespace velmora
