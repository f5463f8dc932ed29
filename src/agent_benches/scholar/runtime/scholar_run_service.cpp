#include "agent_benches/scholar/runtime/scholar_run_service.h"

#include <QDateTime>
#include <exception>

#include "agent_benches/agent_benches_logging.h"
#include "framework/core/errors.h"
#include "framework/core/json/value_text.h"
#include "velmora/core/scenario/runtime/scenario_run_repository_v2.h"
#include "velmora/core/session/session_storage.h"

namespace agent_benches {

using framework::Json;
using velmora::ScenarioRun;

SessionStorageSessionSource::SessionStorageSessionSource(velmora::SessionStorage* storage)
    : _storage(storage) {}

QCoro::Task<std::optional<velmora::Session>> SessionStorageSessionSource::load(
    QString sessionId) const {
    try {
        velmora::SessionStorage& storage =
            _storage ? *_storage : velmora::SessionStorage::instance();
        co_return storage.loadSession(sessionId);
    } catch (const std::exception& e) {
        qCWarning(lcAgentBenches).noquote() << QStringLiteral("加载会话失败（") + sessionId +
                                                   QStringLiteral("）：") +
                                                   QString::fromUtf8(e.what());
        co_return std::nullopt;
    }
}

ScholarRunService::ScholarRunService(velmora::ScenarioRunRepositoryV2& repository,
                                     SessionStorageSessionSource sessionSource)
    : _repository(repository), _sessionSource(sessionSource) {}

bool ScholarRunService::isCompatible(const ScenarioRun& run,
                                     const ScholarBenchWorkspaceBinding& binding) {
    if (run.metaSchemaVersion < 2 || !run.scope) return false;
    if (run.projectId != binding.subject.profileId) return false;
    if (run.workspacePath != binding.workspacePath) return false;
    if (run.scenarioVersion != kScenarioVersion) return false;
    if (binding.accountId > 0 && run.ownerUserId != binding.accountId) return false;
    const auto host =
        run.hostContext.is_object() ? run.hostContext.find("hostId") : run.hostContext.end();
    return host != run.hostContext.end() && host->is_string() &&
           host->get<std::string>() == ScholarBenchWorkspaceBinding::kHostId.toStdString();
}

QCoro::Task<ScenarioRun> ScholarRunService::openOrCreate(ScholarBenchWorkspaceBinding binding) {
    // Filtered by project before the listing's limit: other projects' runs cannot hide it.
    const QList<ScenarioRun> runs =
        co_await _repository.listRuns(kBenchId, kBenchId, binding.subject.profileId);
    for (const ScenarioRun& run : runs) {
        if (isCompatible(run, binding)) co_return run;
    }
    co_return co_await create(std::move(binding));
}

QCoro::Task<ScenarioRun> ScholarRunService::create(ScholarBenchWorkspaceBinding binding) {
    velmora::ScenarioRunRepositoryV2::NewRun values;
    values.benchId = kBenchId;
    values.scenarioId = kBenchId;
    values.scenarioVersion = kScenarioVersion;
    values.scenarioType = 9;
    values.context = Json::object({{"module", "scholar_bench"}});
    Json host = Json::object();
    host["hostId"] = binding.hostId;
    host["projectId"] = binding.subject.profileId;
    host["accountId"] = binding.accountId;
    host["workspacePath"] = binding.workspacePath;
    host["dataClassification"] = "research_sensitive";
    values.hostContext = std::move(host);
    if (binding.accountId > 0) values.ownerUserId = binding.accountId;
    values.projectId = binding.subject.profileId;
    values.workspaceId = binding.subject.workspaceId;
    Json state = Json::object();
    state["schemaVersion"] = kStateSchema;
    state["scholarAuditLog"] = Json::array();
    values.state = std::move(state);
    const ScenarioRun created = co_await _repository.createRun(std::move(values));
    ScenarioRun run = created.copyWith(
        {.workspacePath = binding.workspacePath, .updatedAt = velmora::MicroDateTime::now()});
    co_await _repository.saveRun(run);
    co_return run;
}

QCoro::Task<std::optional<velmora::Session>> ScholarRunService::loadLastSession(ScenarioRun run) {
    if (!run.sessionId || run.sessionId->isEmpty()) co_return std::nullopt;
    co_return co_await _sessionSource.load(*run.sessionId);
}

QCoro::Task<ScenarioRun> ScholarRunService::persistRuntime(ScenarioRun run, QString sandboxId,
                                                           QString sessionId) {
    ScenarioRun updated = run.copyWith({.sessionId = std::move(sessionId),
                                        .sandboxId = std::move(sandboxId),
                                        .status = velmora::ScenarioRunStatus::draft,
                                        .updatedAt = velmora::MicroDateTime::now(),
                                        .clearLastError = true});
    co_await _repository.saveRun(updated);
    co_return updated;
}

QCoro::Task<ScenarioRun> ScholarRunService::appendAudit(ScenarioRun run, Json after) {
    Json log = Json::array();
    if (run.state.is_object()) {
        if (const auto it = run.state.find("scholarAuditLog"); it != run.state.end()) {
            if (!it->is_array()) {
                throw framework::StateError(QStringLiteral("scholar_bench.audit_log_invalid"));
            }
            for (const Json& entry : *it) {
                if (entry.is_object()) log.push_back(entry);
            }
        }
    }
    Json entry = Json::object();
    entry["action"] = "run.resumed";
    entry["at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    entry["after"] = std::move(after);
    log.push_back(std::move(entry));
    if (log.size() > std::size_t(kAuditLimit)) {
        log.erase(log.begin(), log.begin() + std::ptrdiff_t(log.size() - kAuditLimit));
    }
    Json state = run.state.is_object() ? run.state : Json::object();
    state["scholarAuditLog"] = std::move(log);
    ScenarioRun updated =
        run.copyWith({.state = std::move(state), .updatedAt = velmora::MicroDateTime::now()});
    co_await _repository.saveRun(updated);
    co_return updated;
}

ScenarioRun ScholarRunService::withDrafts(const ScenarioRun& run, const QString& sessionId,
                                          Json drafts) {
    Json state = run.state.is_object() ? run.state : Json::object();
    state["scholarDrafts"] = Json{{"sessionId", sessionId}, {"drafts", std::move(drafts)}};
    return run.copyWith({.state = std::move(state), .updatedAt = velmora::MicroDateTime::now()});
}

Json ScholarRunService::draftsFor(const ScenarioRun& run, const QString& sessionId) {
    const Json& kept = framework::json::memberOrNull(run.state, "scholarDrafts");
    if (framework::json::memberOrNull(kept, "sessionId") != Json(sessionId)) return Json::array();
    const Json& drafts = framework::json::memberOrNull(kept, "drafts");
    return drafts.is_array() ? drafts : Json::array();
}

QCoro::Task<> ScholarRunService::save(ScenarioRun run) { co_await _repository.saveRun(run); }

}  // namespace agent_benches
