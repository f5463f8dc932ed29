#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

enum class ScenarioRunStatus { draft, running, paused, waitingInput, completed, failed, archived };
enum class ScenarioRuntimeScope {
    system,
    account,
    whiteboard,
    murn,
    clinicalProject,
    clientWorkspace
};
// Whose run it is; decides the run's root directory.
enum class ScenarioRunScope { patient, account };
// The kind of asset a scenario UI imports into a run.
enum class ScenarioAssetType { image, audio, file };

// Member names, as the run files write them.
QString scenarioRunStatusName(ScenarioRunStatus status);
QString scenarioRuntimeScopeName(ScenarioRuntimeScope scope);
QString scenarioRunScopeName(ScenarioRunScope scope);
QString scenarioAssetTypeName(ScenarioAssetType type);

// The member whose name equals the text exactly; none for anything else.
std::optional<ScenarioRunStatus> scenarioRunStatusFromName(const framework::Json& value);
std::optional<ScenarioRuntimeScope> scenarioRuntimeScopeFromName(const framework::Json& value);
std::optional<ScenarioRunScope> scenarioRunScopeFromName(const framework::Json& value);

// "ScenarioRunStatus.draft" and the like.
QString toString(ScenarioRunStatus status);
QString toString(ScenarioRuntimeScope scope);
QString toString(ScenarioRunScope scope);
QString toString(ScenarioAssetType type);

// Field tables write the members by name.
void to_json(framework::Json& j, ScenarioRunStatus status);
void to_json(framework::Json& j, ScenarioRuntimeScope scope);
void to_json(framework::Json& j, ScenarioRunScope scope);

}  // namespace velmora
