#include "agent_benches/scholar/runtime/scholar_bench_bootstrap.h"

#include <QSet>
#include <exception>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/scholar/drafts/scholar_draft_controller.h"
#include "agent_benches/scholar/drafts/scholar_stored_drafts.h"
#include "agent_benches/scholar/runtime/scholar_bench_contract.h"
#include "agent_benches/scholar/runtime/scholar_bench_runtime.h"
#include "agent_benches/scholar/runtime/scholar_run_service.h"
#include "agent_benches/scholar/tools/deliver_scholar_artifact_tool.h"
#include "agent_benches/scholar/tools/scholar_dataset_profile_tool.h"
#include "agent_benches/scholar/workspace/scholar_workspace_lock.h"
#include "framework/core/errors.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/plugin/scenario_app_resolver.h"
#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"
#include "velmora/core/scenario/scenario_package_resolver.h"
#include "velmora/core/scenario/scenario_resolver.h"
#include "velmora/core/session/session.h"
#include "velmora/core/tool/tools/glob_tool.h"
#include "velmora/core/tool/tools/grep_tool.h"
#include "velmora/core/tool/tools/read_tool.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/workspace_store.h"

namespace agent_benches {

namespace {

const QString kScenarioId = QStringLiteral("scholar-bench");

[[noreturn]] void failWith(const QString& code) { throw framework::StateError(code); }

// The first local agent of each expert id must be a subagent using only bench tools.
void validateDomainExperts(const QList<velmora::VelmicAgent>& localAgents) {
    const QSet<QString> allowed(ScholarBenchBootstrap::benchToolIds().begin(),
                                ScholarBenchBootstrap::benchToolIds().end());
    for (const QString& id : ScholarBenchBootstrap::expertIds()) {
        const velmora::VelmicAgent* expert = nullptr;
        for (const velmora::VelmicAgent& agent : localAgents) {
            if (agent.id == id) {
                expert = &agent;
                break;
            }
        }
        if (!expert) failWith(QStringLiteral("scholar_bench.scenario_expert_missing:") + id);
        if (expert->mode != velmora::AgentMode::subagent)
            failWith(QStringLiteral("scholar_bench.scenario_expert_mode_invalid:") + id);
        QList<QString> extra;
        for (const QString& tool : expert->tools) {
            if (!allowed.contains(tool)) extra.append(tool);
        }
        if (!extra.isEmpty()) {
            failWith(QStringLiteral("scholar_bench.scenario_expert_tools_invalid:") + id + ":" +
                     extra.join(QLatin1Char(',')));
        }
    }
}

// Built outside the launch's coroutine: g++ 12 rejects string-literal initialiser lists there.
framework::Json sandboxMetadata(const ScholarBenchWorkspaceBinding& binding) {
    return framework::Json{{"domain", "research"},
                           {"hostId", binding.hostId.toStdString()},
                           {"projectId", binding.subject.profileId},
                           {"workspaceId", binding.subject.workspaceId.toStdString()}};
}

framework::Json resumedAudit(const QString& sessionId) {
    return framework::Json{{"sessionId", sessionId.toStdString()}};
}

// What the launch holds so far; given back in reverse when a later step fails.
struct LaunchHeld {
    velmora::SandboxManager& sandboxes;
    std::optional<QString> sandboxId;
    std::shared_ptr<ScholarWorkspaceLock> lock;
    velmora::ScenarioRunHandle* handle = nullptr;

    QCoro::Task<> release() {
        if (sandboxId) {
            try {
                co_await sandboxes.closeSandbox(*sandboxId);
            } catch (...) {
            }
        }
        if (lock) {
            try {
                co_await lock->release();
            } catch (...) {
            }
        }
        try {
            co_await handle->dispose();
        } catch (...) {
            qCWarning(lcAgentBenches) << "Research bench launch: a lease was not released";
        }
    }
};

}  // namespace

ResourceRegistryScholarScenarioCatalog::ResourceRegistryScholarScenarioCatalog(
    std::shared_ptr<velmora::ResourceRegistry> registry)
    : _registry(std::move(registry)) {}

bool ResourceRegistryScholarScenarioCatalog::isPreloaded() const {
    return _registry->isPreloaded();
}

QString ResourceRegistryScholarScenarioCatalog::activeLanguage() const {
    return _registry->activeLanguage();
}

QList<velmora::VelmicScenario> ResourceRegistryScholarScenarioCatalog::activeScenarios() const {
    return _registry->activeScenarios();
}

QCoro::Task<> ResourceRegistryScholarScenarioCatalog::reloadActiveNamespace() {
    co_await _registry->reloadNamespace(velmora::ResourceNamespace::system(activeLanguage()));
}

std::unique_ptr<velmora::ScenarioResolver>
ResourceRegistryScholarScenarioCatalog::scenarioResolver() const {
    return std::make_unique<velmora::ScenarioResolver>(_registry);
}

const QList<QString>& ScholarBenchBootstrap::expertIds() {
    static const QList<QString> ids = {QStringLiteral("scholar-data-analyst"),
                                       QStringLiteral("scholar-chart-visualizer"),
                                       QStringLiteral("scholar-paper-writer")};
    return ids;
}

const QList<QString>& ScholarBenchBootstrap::pickerAgentIds() {
    static const QList<QString> ids = QList<QString>{kCoordinatorId} + expertIds();
    return ids;
}

const QList<QString>& ScholarBenchBootstrap::benchToolIds() {
    static const QList<QString> ids = QList<QString>{QStringLiteral("skill")} + hostToolIds();
    return ids;
}

const QList<QString>& ScholarBenchBootstrap::hostToolIds() {
    static const QList<QString> ids = {QStringLiteral("glob"),
                                       QStringLiteral("grep"),
                                       QStringLiteral("read_file"),
                                       QStringLiteral("scholar_dataset_profile"),
                                       QStringLiteral("deliver_scholar_artifact"),
                                       QStringLiteral("task")};
    return ids;
}

ScholarBenchBootstrap::ScholarBenchBootstrap(ResourceRegistryScholarScenarioCatalog catalog,
                                             velmora::SandboxManager& sandboxes,
                                             ScholarBenchHost& host, ScholarRunService& runs)
    : _catalog(std::move(catalog)), _sandboxes(sandboxes), _host(host), _runs(runs) {}

QCoro::Task<std::shared_ptr<ScholarBenchRuntime>> ScholarBenchBootstrap::launch(
    ScholarBenchWorkspaceBinding binding) {
    if (!_catalog.isPreloaded())
        failWith(QStringLiteral("scholar_bench.resource_registry_unavailable"));
    bool reloaded = true;
    try {
        co_await _catalog.reloadActiveNamespace();
    } catch (...) {
        reloaded = false;
    }
    if (!reloaded) failWith(QStringLiteral("scholar_bench.resource_registry_refresh_failed"));

    QList<velmora::VelmicScenario> found;
    for (const velmora::VelmicScenario& candidate : _catalog.activeScenarios()) {
        if (candidate.id == kScenarioId) found.append(candidate);
    }
    if (found.isEmpty()) failWith(QStringLiteral("scholar_bench.scenario_unavailable"));
    if (found.size() > 1) failWith(QStringLiteral("scholar_bench.scenario_ambiguous"));
    const velmora::VelmicScenario scenario = found.first();
    if (scenario.version != ScholarRunService::kScenarioVersion) {
        failWith(QStringLiteral("scholar_bench.scenario_version_mismatch:expected=") +
                 ScholarRunService::kScenarioVersion + QStringLiteral(";actual=") +
                 scenario.version);
    }
    const auto manifest = velmora::ScenarioPluginManifest::fromScenario(scenario);
    validateScholarManifest(manifest);
    if (!binding.isValid()) failWith(QStringLiteral("scholar_bench.binding_invalid"));

    const velmora::ScenarioAppResolver resolver(*createScholarScenarioCapabilityRegistry());
    const velmora::ScenarioAppComposition composition = co_await resolver.resolve(
        manifest, scenario, binding.subject, !binding.subject.workspaceId.isEmpty());
    velmora::ScenarioAppActivation activation = co_await _activator.activate(composition);

    LaunchHeld held{_sandboxes, std::nullopt, nullptr, activation.handle.get()};
    std::shared_ptr<ScholarBenchRuntime> runtime;
    std::exception_ptr failure;
    try {
        const ScholarBenchToolset toolset = _host.createToolset(binding, binding.subject);
        auto drafts = std::make_shared<ScholarDraftController>();
        const qint64 projectId = binding.subject.profileId;
        held.lock = co_await ScholarWorkspaceLock::acquire(binding.workspacePath, projectId);
        velmora::ScenarioRun run = co_await _runs.openOrCreate(binding);
        const std::optional<velmora::Session> session = co_await _runs.loadLastSession(run);

        const framework::Json metadata = sandboxMetadata(binding);
        // Awaited one by one: g++ 12 destroys the result of a co_await inside ?: twice.
        velmora::Sandbox sandbox;
        if (session) {
            auto restoring = std::make_shared<velmora::Session>(*session);
            sandbox = co_await _sandboxes.createSandboxFromSession(restoring, metadata);
        } else {
            sandbox =
                co_await _sandboxes.createSandbox(metadata, kSandboxName, binding.workspacePath);
        }
        held.sandboxId = sandbox.sandboxId;
        co_await _sandboxes.switchToSandbox(sandbox.sandboxId);

        velmora::SandboxScope& scope = *sandbox.scope;
        const auto workspace = scope.workspaceStore();
        co_await workspace->setRootDirectory(binding.workspacePath);
        co_await workspace->setCurrentDirectory(binding.workspacePath);
        const auto execution = scope.agentExecutionStore();
        co_await execution->initializeVFS(sandbox.session->id, binding.workspacePath);
        const auto vfs = execution->vfsContext();
        if (!vfs || !vfs->isInitialized() || vfs->workspaceRoot() != binding.workspacePath)
            failWith(QStringLiteral("scholar_bench.sandbox_vfs_unavailable"));
        const auto messages = scope.messageStore();
        messages->setVFSContext(vfs);

        const auto tools = scope.toolManager();
        const std::optional<QString> root = binding.workspacePath;
        QList<std::shared_ptr<velmora::ToolDefinition>> benchTools = {
            std::make_shared<velmora::GlobTool>(root),
            std::make_shared<velmora::GrepTool>(root, tools->permissionGate()),
            std::make_shared<velmora::ReadTool>(std::nullopt, root, tools->permissionGate()),
            std::make_shared<ScholarDatasetProfileTool>(binding.workspacePath),
            std::make_shared<DeliverScholarArtifactTool>(drafts, binding.workspacePath)};
        benchTools += toolset.tools;
        for (const auto& tool : benchTools) tools->toolRegistry().registerTool(tool);
        tools->grantHostTools(hostToolIds());

        const velmora::ScenarioPackage package =
            co_await velmora::ScenarioPackageResolver().load(scenario);
        velmora::ScenarioResolveOptions options;
        options.includeActiveMurn = false;
        options.localAgents = package.agents;
        options.localSkills = package.skills;
        options.packageWarnings = package.warnings;
        const velmora::ScenarioResolution resolution =
            _catalog.scenarioResolver()->resolve(scenario, _catalog.activeLanguage(), options);
        if (!package.warnings.isEmpty()) {
            failWith(QStringLiteral("scholar_bench.package_warnings:") +
                     package.warnings.join(QLatin1Char(';')));
        }
        if (!resolution.isValid() || !resolution.agent) {
            failWith(QStringLiteral("scholar_bench.scenario_resolution_invalid:") +
                     resolution.errors.join(QLatin1Char(';')));
        }
        const velmora::VelmicAgent coordinator = *resolution.agent;
        if (coordinator.id != kCoordinatorId)
            failWith(QStringLiteral("scholar_bench.scenario_agent_unexpected:") + coordinator.id);
        for (const QString& id : benchToolIds()) {
            if (!coordinator.tools.contains(id)) {
                failWith(QStringLiteral("scholar_bench.scenario_agent_tools_invalid:") +
                         coordinator.tools.join(QLatin1Char(',')));
            }
        }
        validateDomainExperts(package.agents);
        const velmora::ToolAccessPolicy policy = ScholarBenchContract::baselinePolicy();
        if (policy.allowedToolIds.isEmpty()) failWith(QStringLiteral("scholar_bench.policy_empty"));
        tools->accessPolicy = policy;
        tools->setScenarioResolution(resolution);
        execution->bindScenarioResolution(resolution);

        for (const velmora::VelmicAgent& agent : package.agents) {
            if (!expertIds().contains(agent.id)) continue;
            execution->agentRegistry()->registerAgent(agent);
            qCInfo(lcAgentBenches).noquote()
                << "Registered agent: " + agent.name + " (" + agent.id + ")";
        }
        execution->selectScenario(scenario);
        execution->selectBuiltinAgent(kCoordinatorId);
        execution->selectAgent(coordinator);
        execution->pickerAgentIds = pickerAgentIds();

        // The drafts delivered in the restored conversation come back with it.
        if (session) {
            for (const ScholarStoredDraft& stored :
                 scholarStoredDraftsFrom(ScholarRunService::draftsFor(run, session->id))) {
                co_await drafts->open(stored.draft);
                if (stored.savedPath) drafts->markSaved(stored.draft, *stored.savedPath);
            }
        }
        run = co_await _runs.persistRuntime(run, sandbox.sandboxId, sandbox.session->id);
        if (session) {
            run = co_await _runs.appendAudit(run, resumedAudit(sandbox.session->id));
        }
        ScholarBenchRuntime::Parts parts;
        parts.sandboxes = &_sandboxes;
        parts.sandbox = sandbox;
        parts.activation = std::move(activation);
        parts.binding = binding;
        parts.drafts = std::move(drafts);
        parts.run = std::move(run);
        parts.runs = &_runs;
        parts.lock = held.lock;
        parts.restored = session.has_value();
        runtime = std::make_shared<ScholarBenchRuntime>(std::move(parts));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await held.release();
        std::rethrow_exception(failure);
    }
    co_return runtime;
}

}  // namespace agent_benches
