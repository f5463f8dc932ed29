#include "agent_benches/zareve/zareve_bench_bootstrap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/zareve/authoring/zareve_authoring_delivery_tool.h"
#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/authoring/zareve_authoring_source_evidence_tools.h"
#include "agent_benches/zareve/authoring/zareve_production_batch_tool.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/production/zareve_production_normalize_monitor.h"
#include "agent_benches/zareve/sources/zareve_source_provider_router.h"
#include "agent_benches/zareve/zareve_bench_host.h"
#include "agent_benches/zareve/zareve_bench_records.h"
#include "agent_benches/zareve/zareve_bench_write_guard.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/plugin/capability/built_in_scenario_capability_registries.h"
#include "velmora/core/scenario/plugin/scenario_app_activator.h"
#include "velmora/core/scenario/plugin/scenario_app_composition.h"
#include "velmora/core/scenario/plugin/scenario_app_resolver.h"
#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"
#include "velmora/core/scenario/plugin/scenario_run_handle.h"
#include "velmora/core/scenario/scenario_package_resolver.h"
#include "velmora/core/scenario/scenario_resolver.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/tool/tool_access_policy.h"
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

// Capability kind name and the provider the manifest must name for it, in check order.
const std::pair<const char*, const char*> kBenchProviders[] = {
    {"subject", "velmora.zareve-authoring.subject.v1"},
    {"workspace", "velmora.zareve-authoring.workspace.v1"},
    {"bootstrap", "velmora.zareve-authoring.bootstrap.v1"},
    {"delivery", "velmora.zareve-authoring.delivery.v1"},
    {"renderer", "velmora.zareve-authoring.renderer.v1"},
    {"policy", "velmora.zareve-authoring.policy.v1"},
    {"artifact", "velmora.zareve-authoring.artifact.v1"},
};

[[noreturn]] void fail(const QString& code) { throw framework::StateError(code); }

velmora::ToolAccessPolicy authoringPolicy() {
    velmora::ToolAccessPolicy policy;
    policy.id = QStringLiteral("zareve-bench.authoring");
    policy.version = 1;
    const QStringList& allowed = zareveBenchAuthoringAllowlist();
    policy.allowedToolIds = QSet<QString>(allowed.begin(), allowed.end());
    policy.reason = QStringLiteral(
        "Zareve 工作台只允许当前知识库内的文件工具、声明的来源、作业与本地草稿工具。");
    return policy;
}

// The session the pointer names, when it is this library's and the store still has it. A
// pointer that does not read means no stored session.
std::optional<velmora::Session> storedSession(velmora::SessionStorage& sessions,
                                              const ZareveBenchWorkspaceBinding& binding) {
    QFile file(ZareveBenchBootstrap::sessionPointerPath(binding.workspacePath()));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<ZareveSessionPointer> pointer;
    try {
        pointer = ZareveSessionPointer::fromJson(framework::json::parse(file.readAll()));
    } catch (const framework::JsonDecodeError&) {
        return std::nullopt;
    }
    if (!pointer || pointer->libraryId != binding.authoring().libraryId()) return std::nullopt;
    std::optional<velmora::Session> session = sessions.loadSession(pointer->sessionId);
    if (session) session->workspacePath = binding.workspacePath();
    return session;
}

// Written through the atomic writer: a torn pointer would orphan the library's chat.
void writeSessionPointer(const ZareveBenchWorkspaceBinding& binding, const QString& sessionId) {
    const QString path = ZareveBenchBootstrap::sessionPointerPath(binding.workspacePath());
    QDir().mkpath(QFileInfo(path).absolutePath());
    const ZareveSessionPointer pointer{binding.authoring().libraryId(), sessionId};
    framework::writeFileAtomically(path, QByteArray::fromStdString(pointer.toJson().dump(2)));
}

framework::Json sandboxMetadata(const ZareveBenchWorkspaceBinding& binding) {
    const ZareveAuthoringHostBinding& authoring = binding.authoring();
    return framework::Json{{"domain", ZareveBenchBootstrap::kScenarioId},
                           {"hostId", binding.hostId()},
                           {"libraryId", authoring.libraryId()},
                           {"projectId", authoring.projectId()},
                           {"workspaceId", authoring.workspaceId()}};
}

}  // namespace

const QStringList& zareveBenchHostToolIds() {
    static const QStringList ids = {
        QStringLiteral("glob"),
        QStringLiteral("grep"),
        QStringLiteral("read_file"),
        QStringLiteral("write_file"),
        QStringLiteral("deliver_zareve_draft"),
        QStringLiteral("zareve_validate_draft"),
        QStringLiteral("zareve_run_pipeline"),
        QStringLiteral("zareve_get_job"),
        QStringLiteral("zareve_search_sources"),
        QStringLiteral("zareve_fetch_source"),
        QStringLiteral("zareve_extract_evidence"),
        QStringLiteral("zareve_record_production_page"),
        QStringLiteral("zareve_build_chinese_source_batch"),
    };
    return ids;
}

const QStringList& zareveBenchAuthoringAllowlist() {
    static const QStringList ids = QStringList{QStringLiteral("skill")} + zareveBenchHostToolIds();
    return ids;
}

const QStringList& zareveBenchUnregisteredToolIds() {
    static const QStringList ids = {QStringLiteral("zareve_extract_evidence"),
                                    QStringLiteral("zareve_build_chinese_source_batch")};
    return ids;
}

struct ZareveBenchRuntime::Parts {
    std::shared_ptr<velmora::SandboxManager> sandboxManager;
    velmora::Sandbox sandbox;
    velmora::ScenarioAppActivation activation;
    std::optional<ZareveBenchWorkspaceBinding> binding;
    std::unique_ptr<ZareveBenchDraftController> draftController;
    std::optional<ZareveBenchToolset> toolset;
    QStringList providerIds;
    QList<ZareveSourceProviderDescriptor> providerDescriptors;
    std::unique_ptr<ZareveProductionNormalizeMonitor> normalizeMonitor;
    QStringList registeredToolIds;
    bool disposed = false;
};

ZareveBenchRuntime::ZareveBenchRuntime(Parts parts)
    : _parts(std::make_unique<Parts>(std::move(parts))) {}
ZareveBenchRuntime::~ZareveBenchRuntime() = default;

const velmora::Sandbox& ZareveBenchRuntime::sandbox() const { return _parts->sandbox; }
const ZareveBenchWorkspaceBinding& ZareveBenchRuntime::binding() const { return *_parts->binding; }
ZareveBenchDraftController* ZareveBenchRuntime::draftController() const {
    return _parts->draftController.get();
}
const ZareveBenchPersistencePorts& ZareveBenchRuntime::persistencePorts() const {
    return _parts->toolset->persistencePorts;
}
const QStringList& ZareveBenchRuntime::providerIds() const { return _parts->providerIds; }
const QList<ZareveSourceProviderDescriptor>& ZareveBenchRuntime::providerDescriptors() const {
    return _parts->providerDescriptors;
}
ZareveProductionBatchRecorder* ZareveBenchRuntime::batchRecorder() const {
    return _parts->toolset->batchRecorder.get();
}
const std::shared_ptr<ZareveProductionNormalizeLauncher>& ZareveBenchRuntime::normalizeLauncher()
    const {
    return _parts->toolset->normalizeLauncher;
}
const std::shared_ptr<ZareveGenericSourceNormalizeLauncher>&
ZareveBenchRuntime::genericSourceNormalizeLauncher() const {
    return _parts->toolset->genericSourceNormalizeLauncher;
}
const std::optional<QString>& ZareveBenchRuntime::normalizeUnavailableReason() const {
    return _parts->toolset->normalizeUnavailableReason;
}
ZareveProductionNormalizeMonitor* ZareveBenchRuntime::normalizeMonitor() const {
    return _parts->normalizeMonitor.get();
}
const QStringList& ZareveBenchRuntime::registeredToolIds() const {
    return _parts->registeredToolIds;
}
bool ZareveBenchRuntime::disposed() const { return _parts->disposed; }

std::shared_ptr<velmora::MessageStore> ZareveBenchRuntime::messageStore() const {
    return _parts->sandbox.messageStore();
}
std::shared_ptr<velmora::AgentExecutionStore> ZareveBenchRuntime::agentExecutionStore() const {
    return _parts->sandbox.agentExecutionStore();
}
std::shared_ptr<velmora::SessionManager> ZareveBenchRuntime::sessionManager() const {
    return _parts->sandbox.sessionManager();
}

QCoro::Task<> ZareveBenchRuntime::saveSession() {
    const velmora::Sandbox sandbox = _parts->sandbox;
    QCoro::Task<> saving = sandbox.scope->saveSessionData(sandbox.session);
    co_await std::move(saving);
}

QCoro::Task<> ZareveBenchRuntime::dispose() {
    if (_parts->disposed) co_return;
    _parts->disposed = true;
    Parts& parts = *_parts;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<velmora::ToolManager> tools = parts.sandbox.scope->toolManager();
        tools->setScenarioResolution(std::nullopt);
        tools->accessPolicy.reset();
        for (const QString& id : zareveBenchHostToolIds()) tools->unregisterTool(id);
        parts.sandbox.agentExecutionStore()->clearScenario();
        QCoro::Task<> closing = parts.sandboxManager->closeSandbox(parts.sandbox.sandboxId);
        co_await std::move(closing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (parts.normalizeMonitor) parts.normalizeMonitor->dispose();
    parts.draftController.reset();
    if (parts.activation.handle) {
        QCoro::Task<> releasing = parts.activation.handle->dispose();
        co_await std::move(releasing);
    }
    if (failure) std::rethrow_exception(failure);
}

const QString ZareveBenchBootstrap::kScenarioId = QStringLiteral("zareve-bench");
const QString ZareveBenchBootstrap::kScenarioVersion = QStringLiteral("1.19.0");
const QString ZareveBenchBootstrap::kCoordinatorAgent = QStringLiteral("zareve-bench-coordinator");
const QString ZareveBenchBootstrap::kSessionTitle = QStringLiteral("资料生产");

ZareveBenchBootstrap::ZareveBenchBootstrap(
    std::shared_ptr<velmora::ResourceRegistry> resourceRegistry,
    std::shared_ptr<velmora::SandboxManager> sandboxManager, std::shared_ptr<ZareveBenchHost> host,
    velmora::SessionStorage* sessions)
    : _registry(std::move(resourceRegistry)),
      _sandboxes(std::move(sandboxManager)),
      _host(std::move(host)),
      _sessions(sessions ? sessions : &velmora::SessionStorage::instance()) {}

QString ZareveBenchBootstrap::sessionPointerPath(const QString& workspacePath) {
    return QDir(QDir(workspacePath).filePath(QStringLiteral("runs")))
        .filePath(QStringLiteral("zareve-session.json"));
}

QCoro::Task<std::shared_ptr<ZareveBenchRuntime>> ZareveBenchBootstrap::launch(
    ZareveBenchLibrary library) {
    if (!_registry->isPreloaded())
        fail(QStringLiteral("zareve_bench.resource_registry_unavailable"));
    try {
        QCoro::Task<> reloading = _registry->reloadNamespace(
            velmora::ResourceNamespace::system(_registry->activeLanguage()));
        co_await std::move(reloading);
    } catch (const std::exception& e) {
        qCWarning(lcAgentBenches) << "bench registry reload failed" << e.what();
        fail(QStringLiteral("zareve_bench.resource_registry_refresh_failed"));
    }
    QList<velmora::VelmicScenario> found;
    for (const velmora::VelmicScenario& s : _registry->activeScenarios()) {
        if (s.id == kScenarioId) found.append(s);
    }
    if (found.isEmpty()) fail(QStringLiteral("zareve_bench.scenario_unavailable"));
    if (found.size() > 1) fail(QStringLiteral("zareve_bench.scenario_ambiguous"));
    const velmora::VelmicScenario scenario = found.first();
    if (scenario.version != kScenarioVersion) {
        fail("zareve_bench.scenario_version_mismatch:expected=" + kScenarioVersion +
             ";actual=" + scenario.version);
    }
    const velmora::ScenarioPluginManifest manifest =
        velmora::ScenarioPluginManifest::fromScenario(scenario);
    if (manifest.domain != kScenarioId || manifest.profileType != QLatin1String("account") ||
        manifest.hostScope != QLatin1String("assistant-desktop"))
        fail(QStringLiteral("zareve_bench.manifest_contract_invalid"));
    for (const auto& [kind, provider] : kBenchProviders) {
        const QString* named = manifest.providers.find(QString::fromLatin1(kind));
        if (!named || *named != QLatin1String(provider))
            fail("zareve_bench.provider_not_allowed:" + QString::fromLatin1(kind));
    }
    if (library.library.lifecycle() == ZareveLibraryLifecycle::archived || !library.launchable)
        fail(QStringLiteral("zareve_bench.library_not_launchable"));

    QCoro::Task<ZareveBenchWorkspaceBinding> binding = _host->resolveBinding(library);
    const ZareveBenchWorkspaceBinding workspace = co_await std::move(binding);
    const ZareveAuthoringHostBinding& authoring = workspace.authoring();
    const QString root = workspace.workspacePath();

    const velmora::ScenarioAppResolver resolver(
        velmora::createZareveAuthoringScenarioCapabilityRegistry(), _registry.get());
    QCoro::Task<velmora::ScenarioAppComposition> resolving = resolver.resolve(
        manifest, scenario, authoring.subject(), !authoring.workspaceId().isEmpty());
    velmora::ScenarioAppComposition composition = co_await std::move(resolving);
    const velmora::ScenarioAppActivator activator;
    QCoro::Task<velmora::ScenarioAppActivation> activating =
        activator.activate(std::move(composition));

    ZareveBenchRuntime::Parts parts;
    parts.sandboxManager = _sandboxes;
    parts.activation = co_await std::move(activating);
    parts.binding = workspace;
    std::optional<QString> openedSandbox;
    std::exception_ptr failure;
    try {
        QCoro::Task<ZareveBenchToolset> toolset =
            _host->createToolset(workspace, authoring, authoring.workspaceId());
        parts.toolset.emplace(co_await std::move(toolset));

        const framework::Json metadata = sandboxMetadata(workspace);
        const QStringList openBefore = _sandboxes->sandboxes().keys();
        if (std::optional<velmora::Session> session = storedSession(*_sessions, workspace)) {
            QCoro::Task<velmora::Sandbox> creating = _sandboxes->createSandboxFromSession(
                std::make_shared<velmora::Session>(std::move(*session)), metadata);
            parts.sandbox = co_await std::move(creating);
        } else {
            QCoro::Task<velmora::Sandbox> creating =
                _sandboxes->createSandbox(metadata, kSessionTitle, root);
            parts.sandbox = co_await std::move(creating);
        }
        // A sandbox that already held the session belongs to whoever opened it.
        if (!openBefore.contains(parts.sandbox.sandboxId)) openedSandbox = parts.sandbox.sandboxId;
        writeSessionPointer(workspace, parts.sandbox.session->id);
        QCoro::Task<> switching = _sandboxes->switchToSandbox(parts.sandbox.sandboxId);
        co_await std::move(switching);

        const velmora::Sandbox& sandbox = parts.sandbox;
        const std::shared_ptr<velmora::WorkspaceStore> files = sandbox.workspaceStore();
        QCoro::Task<> rooting = files->setRootDirectory(root);
        co_await std::move(rooting);
        QCoro::Task<> entering = files->setCurrentDirectory(root);
        co_await std::move(entering);
        const std::shared_ptr<velmora::AgentExecutionStore> agents = sandbox.agentExecutionStore();
        QCoro::Task<> vfsStarting = agents->initializeVFS(sandbox.session->id, root);
        co_await std::move(vfsStarting);
        const std::shared_ptr<velmora::VFSContext> vfs = agents->vfsContext();
        if (!vfs || !vfs->isInitialized() ||
            QDir::cleanPath(vfs->workspaceRoot()) != QDir::cleanPath(root))
            fail(QStringLiteral("zareve_bench.sandbox_vfs_unavailable"));
        sandbox.messageStore()->setVFSContext(vfs);

        parts.draftController =
            std::make_unique<ZareveBenchDraftController>(parts.toolset->draftStore);
        parts.providerDescriptors = parts.toolset->sourceRouter->descriptors();
        for (const ZareveSourceProviderDescriptor& d : parts.providerDescriptors)
            parts.providerIds.append(d.id);
        const QStringList sourceIds = zareveNormalizeProviderIds(parts.providerIds);

        const std::shared_ptr<velmora::ToolManager> tools = sandbox.scope->toolManager();
        // A tool some plug-in left under an id the bench grants but never registers would
        // receive the host grant and drive the task state.
        for (const QString& id : zareveBenchUnregisteredToolIds()) {
            if (tools->hasTool(id)) {
                qCWarning(lcAgentBenches).noquote() << "Unregistering foreign bench tool " + id;
                tools->unregisterTool(id);
            }
        }
        ZareveProductionBatchRecorder* recorder = parts.toolset->batchRecorder.get();
        const std::shared_ptr<velmora::PermissionGate>& gate = tools->permissionGate();
        const std::shared_ptr<velmora::ToolDefinition> benchTools[] = {
            std::make_shared<velmora::GlobTool>(root),
            std::make_shared<velmora::GrepTool>(root, gate),
            std::make_shared<velmora::ReadTool>(tools->outputTruncator(), root, gate),
            std::make_shared<ZareveGuardedWriteTool>(root, gate),
            std::make_shared<DeliverZareveDraftTool>(parts.draftController.get(), recorder),
            std::make_shared<ZareveValidateDraftTool>(),
            std::make_shared<ZareveRunPipelineTool>(parts.toolset->jobPort),
            std::make_shared<ZareveGetJobTool>(parts.toolset->jobPort),
            std::make_shared<ZareveRecordProductionPageTool>(recorder, parts.toolset->sourceRouter),
            std::make_shared<ZareveSearchSourcesTool>(parts.toolset->sourceRouter, sourceIds),
            std::make_shared<ZareveFetchSourceTool>(parts.toolset->sourceRouter, sourceIds),
        };
        for (const std::shared_ptr<velmora::ToolDefinition>& tool : benchTools) {
            parts.registeredToolIds.append(tool->id());
            tools->toolRegistry().registerTool(tool);
        }
        tools->grantHostTools(zareveBenchHostToolIds());

        const velmora::ScenarioPackageResolver packages;
        QCoro::Task<velmora::ScenarioPackage> loading = packages.load(scenario);
        const velmora::ScenarioPackage package = co_await std::move(loading);
        velmora::ScenarioResolveOptions options;
        options.includeActiveMurn = false;
        options.localAgents = package.agents;
        options.localSkills = package.skills;
        options.packageWarnings = package.warnings;
        const velmora::ScenarioResolution resolution = velmora::ScenarioResolver(_registry).resolve(
            scenario, _registry->activeLanguage(), options);
        const bool coordinatorReady =
            resolution.agent && resolution.agent->id == kCoordinatorAgent &&
            std::ranges::all_of(zareveBenchAuthoringAllowlist(), [&resolution](const QString& id) {
                return resolution.agent->tools.contains(id);
            });
        if (!resolution.errors.isEmpty() || !package.warnings.isEmpty() || !coordinatorReady)
            fail(QStringLiteral("zareve_bench.scenario_resolution_invalid"));

        tools->accessPolicy = authoringPolicy();
        tools->setScenarioResolution(resolution);
        agents->bindScenarioResolution(resolution);
        agents->selectScenario(scenario);
        agents->selectBuiltinAgent(kCoordinatorAgent);
        agents->selectAgent(*resolution.agent);

        parts.normalizeMonitor = std::make_unique<ZareveProductionNormalizeMonitor>(
            parts.toolset->jobPort.get(), recorder);
        QCoro::Task<void> restoring = parts.normalizeMonitor->restoreAndObserve();
        co_await std::move(restoring);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return std::make_shared<ZareveBenchRuntime>(std::move(parts));
    // Nothing of the launch stays running: its sandbox closes and its leases are released.
    if (parts.normalizeMonitor) parts.normalizeMonitor->dispose();
    if (openedSandbox) {
        try {
            QCoro::Task<> closing = _sandboxes->closeSandbox(*openedSandbox);
            co_await std::move(closing);
        } catch (const std::exception& e) {
            qCWarning(lcAgentBenches) << "closing the failed bench's sandbox failed" << e.what();
        }
    }
    QCoro::Task<> releasing = parts.activation.handle->dispose();
    co_await std::move(releasing);
    std::rethrow_exception(failure);
}

}  // namespace agent_benches
