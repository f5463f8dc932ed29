#pragma once

#include <QString>
#include <optional>

#include "velmora/core/scenario/plugin/scenario_domain_binding.h"

namespace velmora {

struct ScenarioSubjectRef;

// The outcome of the subject check; success has neither code nor message.
struct ScenarioSubjectPreflightResult {
    std::optional<QString> code;
    std::optional<QString> message;

    bool succeeded() const { return !code && !message; }
    bool operator==(const ScenarioSubjectPreflightResult&) const = default;
};

// Whether a subject fits a manifest: its domain contract, the subject itself, its profile type
// and its workspace, the first failing check deciding.
class ScenarioSubjectPreflight {
public:
    // `workspaceReady` is the bench's own verdict; a blank workspace id fails regardless.
    ScenarioSubjectPreflightResult validate(const ScenarioPluginManifest& manifest,
                                            const ScenarioSubjectRef& subject,
                                            bool workspaceReady) const;

private:
    ScenarioDomainBindingCatalog _catalog;
};

}  // namespace velmora
