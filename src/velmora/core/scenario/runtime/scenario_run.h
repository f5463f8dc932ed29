#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/runtime/scenario_run_companions.h"
#include "velmora/core/scenario/runtime/scenario_run_enums.h"
#include "velmora/core/utils/micro_date_time.h"

namespace velmora {

struct VelmicScenario;

// The persisted record of one run of a scenario app in a bench, stored as "run.json" and
// "state.json" in the run's directory.
struct ScenarioRun {
    QString runId;
    QString scenarioId;
    std::optional<QString> scenarioVersion;
    ScenarioRuntimeScope runtimeScope = ScenarioRuntimeScope::system;
    std::optional<QString> murnId;
    std::optional<QString> workspaceId;
    std::optional<qint64> ownerUserId;
    std::optional<qint64> projectId;
    std::optional<QString> patientId;
    std::optional<QString> customerId;
    std::optional<QString> merchant;
    std::optional<qint64> product;
    std::optional<QString> host;
    framework::Json hostContext = framework::Json::object();
    std::optional<QString> sessionId;
    std::optional<QString> sandboxId;
    QString workspacePath;
    ScenarioRunStatus status = ScenarioRunStatus::draft;
    framework::Json launchArgs = framework::Json::object();
    framework::Json scenarioSnapshot = framework::Json::object();
    framework::Json context = framework::Json::object();
    framework::Json stepState = framework::Json::object();
    framework::Json formState = framework::Json::object();
    framework::Json uiState = framework::Json::object();
    framework::Json state = framework::Json::object();
    MicroDateTime createdAt;
    MicroDateTime updatedAt;
    std::optional<MicroDateTime> completedAt;
    std::optional<QString> lastError;
    qint64 metaSchemaVersion = 1;
    std::optional<ScenarioRunScope> scope;
    std::optional<QString> benchId;
    std::optional<qint64> scenarioType;
    std::optional<ProfileKey> profileKey;
    QList<SubjectEntry> patients;
    framework::Json outputsSummary = framework::Json::object();
    framework::Json windowsSummary = framework::Json::object();
    std::optional<RunSyncState> syncState;
    std::optional<RunLifecycle> lifecycle;

    // What copyWith may change; a field left empty keeps its value.
    struct Changes {
        std::optional<QString> sessionId;
        std::optional<QString> sandboxId;
        std::optional<QString> workspacePath;
        std::optional<ScenarioRunStatus> status;
        std::optional<framework::Json> state;
        std::optional<MicroDateTime> updatedAt;
        bool clearLastError = false;
    };

    // From the "run.json" map and the "state.json" map. Run-level keys come from the run map
    // only; the mutable state from the state map only, or from the run map when there is no
    // state map at all (a state file never written); the identity block from the run map first,
    // the dynamic block from the state map first. An absent or unparsable "updatedAt" reads as
    // the epoch, so such a run sorts last; an absent "createdAt" as now. Throws JsonTypeError
    // when "runId" or "scenarioId" is not a text, or any text field holds another type.
    static ScenarioRun fromJson(const framework::Json& run,
                                const std::optional<framework::Json>& stateFile);
    framework::Json toRunJson() const;
    framework::Json toStateJson() const;
    ScenarioRun copyWith(const Changes& changes) const;

    // SHA-256 over the compact JSON, in insertion order, of the scenario's id, version,
    // location, content, output contract, UI and workflow: 64 lower-case hexadecimal digits.
    static QString computeScenarioContentHash(const VelmicScenario& scenario);

    bool operator==(const ScenarioRun&) const = default;
};

}  // namespace velmora
