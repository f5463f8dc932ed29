#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "agent_benches/scholar/runtime/scholar_bench_workspace_binding.h"
#include "framework/core/json/json.h"
#include "velmora/core/scenario/runtime/scenario_run.h"
#include "velmora/core/session/session.h"

namespace velmora {
class ScenarioRunRepositoryV2;
class SessionStorage;
}  // namespace velmora

namespace agent_benches {

// Loads stored chat sessions; a session that cannot be loaded is none.
class SessionStorageSessionSource {
public:
    // Over SessionStorage::instance() when no storage is given.
    explicit SessionStorageSessionSource(velmora::SessionStorage* storage = nullptr);
    QCoro::Task<std::optional<velmora::Session>> load(QString sessionId) const;

private:
    velmora::SessionStorage* _storage;
};

// The one scenario run record a research bench keeps per project workspace: it remembers the
// chat sandbox and session of the last runtime and an audit log in its state. Every change is
// saved before the new record is returned. The repository must outlive the service's tasks.
class ScholarRunService {
public:
    ScholarRunService(velmora::ScenarioRunRepositoryV2& repository,
                      SessionStorageSessionSource sessionSource = SessionStorageSessionSource());

    static inline const QString kBenchId = QStringLiteral("scholar-bench");
    static inline const QString kScenarioVersion = QStringLiteral("0.2.0");
    static inline const QString kStateSchema = QStringLiteral("scholar_bench_run/v1");
    static constexpr int kAuditLimit = 200;

    // The newest compatible run of the binding's project, or a new one.
    QCoro::Task<velmora::ScenarioRun> openOrCreate(ScholarBenchWorkspaceBinding binding);
    // Never fails: none when the run has no session id or it cannot be loaded.
    QCoro::Task<std::optional<velmora::Session>> loadLastSession(velmora::ScenarioRun run);
    QCoro::Task<velmora::ScenarioRun> persistRuntime(velmora::ScenarioRun run, QString sandboxId,
                                                     QString sessionId);
    // Appends a "run.resumed" entry, keeping the newest 200 object entries. Throws
    // framework::StateError when the state's log is not a list.
    QCoro::Task<velmora::ScenarioRun> appendAudit(velmora::ScenarioRun run, framework::Json after);

    // The run with `drafts` kept in its state for the chat session `sessionId`, under
    // "scholarDrafts" as {"sessionId", "drafts"}; nothing is saved.
    static velmora::ScenarioRun withDrafts(const velmora::ScenarioRun& run,
                                           const QString& sessionId, framework::Json drafts);
    // The drafts the run keeps for `sessionId`; an empty list when it keeps none, or those of
    // another session.
    static framework::Json draftsFor(const velmora::ScenarioRun& run, const QString& sessionId);
    // Saves the run as it is.
    QCoro::Task<> save(velmora::ScenarioRun run);

    static bool isCompatible(const velmora::ScenarioRun& run,
                             const ScholarBenchWorkspaceBinding& binding);

private:
    QCoro::Task<velmora::ScenarioRun> create(ScholarBenchWorkspaceBinding binding);

    velmora::ScenarioRunRepositoryV2& _repository;
    SessionStorageSessionSource _sessionSource;
};

}  // namespace agent_benches
