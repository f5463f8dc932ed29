#include "velmora/core/toolbox/tool_manager.h"

#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/registry/capability_negotiator.h"
#include "velmora/core/registry/kb_context_provider.h"
#include "velmora/core/registry/skill_activation_manager.h"
#include "velmora/core/tool/current_workspace.h"
#include "velmora/core/tool/personal_agent_tool_factory.h"
#include "velmora/core/tool/todo_list.h"
#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/tool/tool_exceptions.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/bash_tool.h"
#include "velmora/core/tool/tools/edit_tool.h"
#include "velmora/core/tool/tools/git_commit_tool.h"
#include "velmora/core/tool/tools/git_diff_tool.h"
#include "velmora/core/tool/tools/glob_tool.h"
#include "velmora/core/tool/tools/grep_tool.h"
#include "velmora/core/tool/tools/multi_edit_tool.h"
#include "velmora/core/tool/tools/per_run_input_tools.h"
#include "velmora/core/tool/tools/read_tool.h"
#include "velmora/core/tool/tools/search_replace_tool.h"
#include "velmora/core/tool/tools/todo_read_tool.h"
#include "velmora/core/tool/tools/todo_write_tool.h"
#include "velmora/core/tool/tools/web_fetch_tool.h"
#include "velmora/core/tool/tools/web_search_tool.h"
#include "velmora/core/tool/tools/write_tool.h"
#include "velmora/core/toolbox/skill_tool.h"
#include "velmora/core/toolbox/task_tool.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_path_transformer.h"

namespace velmora {

namespace {

const QStringList& virtualPathMarkers() {
    static const QStringList markers = {QStringLiteral("workspace://"),
                                        QStringLiteral("external://"), QStringLiteral("temp://"),
                                        QStringLiteral("skill://")};
    return markers;
}

// Every text value (inside maps the values, inside lists the elements) holding a marker.
void collectVirtualPaths(const Json& value, QStringList& found) {
    if (value.is_string()) {
        const QString text = framework::json::utf8Text(value.get<std::string>());
        for (const QString& marker : virtualPathMarkers()) {
            if (text.contains(marker)) {
                found.append(text);
                return;
            }
        }
    } else if (value.is_object()) {
        for (const auto& entry : value.items()) collectVirtualPaths(entry.value(), found);
    } else if (value.is_array()) {
        for (const Json& element : value) collectVirtualPaths(element, found);
    }
}

QString quotedTool(const QString& toolId) { return QStringLiteral("工具 `") + toolId + u'`'; }

void pointPathResolverAt(const QString& directory) {
    try {
        PathResolver::instance().setWorkspaceRoot(directory);
        PathResolver::instance().setCurrentDirectory(directory);
        qCInfo(lcVelmoraTool).noquote() << "📁 PathResolver updated with workspace: " + directory;
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraTool).noquote()
            << "Failed to update PathResolver: " + QString::fromUtf8(e.what());
    }
}

QCoro::Task<> refreshWorkspace(std::shared_ptr<CurrentWorkspace> store) {
    QCoro::Task<> refresh = store->refresh();
    co_await std::move(refresh);
}

QString personalAgentToolClass(const QString& toolId) {
    if (toolId == QLatin1String("memory")) return QStringLiteral("MemoryTool");
    if (toolId == QLatin1String("skill_manage")) return QStringLiteral("SkillManageTool");
    if (toolId == QLatin1String("session_search")) return QStringLiteral("SessionSearchTool");
    return toolId;
}

}  // namespace

const QSet<QString>& ToolManager::cachedTools() {
    static const QSet<QString> ids = {QStringLiteral("read_file"), QStringLiteral("glob"),
                                      QStringLiteral("grep"), QStringLiteral("git_diff")};
    return ids;
}

const QSet<QString>& ToolManager::fileChangingTools() {
    static const QSet<QString> ids = {
        QStringLiteral("write_file"), QStringLiteral("edit_file"),
        QStringLiteral("multiedit"),  QStringLiteral("search_and_replace"),
        QStringLiteral("bash"),       QStringLiteral("git_commit")};
    return ids;
}

const QSet<QString>& ToolManager::virtualPathTools() {
    static const QSet<QString> ids = {QStringLiteral("read_file"),
                                      QStringLiteral("write_file"),
                                      QStringLiteral("edit_file"),
                                      QStringLiteral("glob"),
                                      QStringLiteral("grep"),
                                      QStringLiteral("multiedit"),
                                      QStringLiteral("search_and_replace")};
    return ids;
}

ToolManager::ToolManager(std::shared_ptr<TodoList> todoListStore,
                         std::shared_ptr<CurrentWorkspace> workspaceStore,
                         std::shared_ptr<ResourceRegistry> registry)
    : _workspaceStore(std::move(workspaceStore)),
      _todoListStore(std::move(todoListStore)),
      _resourceRegistry(std::move(registry)) {}

ToolManager::~ToolManager() = default;

std::shared_ptr<SkillTool> ToolManager::createSkillTool() const {
    auto tool = std::make_shared<SkillTool>(SkillTool::Dependencies{
        _skillActivationManager, _murnId, _negotiator ? _negotiator->registry() : nullptr,
        _kbContextProvider, _negotiator, _resourceRegistry, _scenarioResolution});
    tool->rootActivationContext = _rootActivationContext;
    tool->activeAgentId = _activeAgentId;
    return tool;
}

std::shared_ptr<SkillTool> ToolManager::registeredSkillTool() const {
    return std::dynamic_pointer_cast<SkillTool>(getTool(QStringLiteral("skill")));
}

std::vector<std::shared_ptr<ToolDefinition>> ToolManager::buildBuiltinTools(
    const std::optional<QString>& workingDirectory) const {
    // The order of the built-in table: what the model is offered follows it.
    std::vector<std::shared_ptr<ToolDefinition>> tools = {
        std::make_shared<ReadTool>(_outputTruncator, workingDirectory, _permissionGate),
        std::make_shared<WriteTool>(workingDirectory, _permissionGate),
        std::make_shared<EditTool>(workingDirectory, _permissionGate),
        std::make_shared<BashTool>(workingDirectory, _permissionGate),
        std::make_shared<GlobTool>(workingDirectory),
        std::make_shared<GrepTool>(workingDirectory, _permissionGate),
        std::make_shared<GitCommitTool>(workingDirectory),
        std::make_shared<GitDiffTool>(workingDirectory),
        std::make_shared<SearchReplaceTool>(workingDirectory, _permissionGate),
        std::make_shared<WebFetchTool>(_outputTruncator),
        std::make_shared<WebSearchTool>(),
        std::make_shared<QuestionTool>(_askUser),
        std::make_shared<TodoReadTool>(_todoListStore),
        std::make_shared<TodoWriteTool>(_todoListStore),
        std::make_shared<MultiEditTool>(workingDirectory, _permissionGate)};
    if (_resourceRegistry) {
        tools.push_back(createSkillTool());
        qCInfo(lcVelmoraTool) << "✅ SkillTool registered";
    }
    if (_agentRegistry) {
        tools.push_back(std::make_shared<TaskTool>(_agentRegistry, _agentExecutor.lock(),
                                                   _activeSubagentRuns, _taskModelId));
        qCInfo(lcVelmoraTool) << "✅ TaskTool registered (subagent delegation)";
    }
    if (framework::getIt().isRegistered<PersonalAgentToolFactory>()) {
        for (std::shared_ptr<ToolDefinition>& tool :
             framework::getIt().get<PersonalAgentToolFactory>()->build()) {
            qCInfo(lcVelmoraTool).noquote()
                << "✅ " + personalAgentToolClass(tool->id()) + " registered";
            tools.push_back(std::move(tool));
        }
    }
    tools.push_back(std::make_shared<ReadTranscriptTool>());
    tools.push_back(std::make_shared<ReadDocumentBaselineTool>());
    return tools;
}

void ToolManager::registerBuiltinTools(const std::optional<QString>& workingDirectory) {
    std::optional<QString> directory = workingDirectory;
    if (!directory && _workspaceStore) directory = _workspaceStore->currentDirectory();
    _workingDirectory = directory;
    qCInfo(lcVelmoraTool).noquote() << "📁 Registering tools with working directory: " +
                                           directory.value_or(QStringLiteral("null")) +
                                           " (VFS: " + (hasVFS() ? "true" : "false") + ")";
    if (directory) pointPathResolverAt(*directory);
    for (std::shared_ptr<ToolDefinition>& tool : buildBuiltinTools(directory))
        _toolRegistry.registerTool(std::move(tool));
}

QCoro::Task<> ToolManager::initialize() {
    if (_initialized) {
        qCDebug(lcVelmoraTool) << "ToolManager already initialized";
        co_return;
    }
    qCInfo(lcVelmoraTool) << "Initializing ToolManager...";
    registerBuiltinTools(std::nullopt);
    _initialized = true;
    qCInfo(lcVelmoraTool).noquote()
        << "✅ ToolManager initialized with " + QString::number(_toolRegistry.count()) + " tools";
}

void ToolManager::reregister(const QString& workingDirectory) {
    _toolRegistry.clear();
    registerBuiltinTools(workingDirectory);
    for (const auto& [id, tool] : _hostGrantedTools) _toolRegistry.registerTool(tool);
}

std::shared_ptr<ToolDefinition> ToolManager::getTool(const QString& toolId) const {
    return _toolRegistry.getTool(toolId);
}

bool ToolManager::hasTool(const QString& toolId) const { return _toolRegistry.hasTool(toolId); }

std::optional<QString> ToolManager::toolDenialMessage(const QString& toolId) const {
    const bool granted = _hostGrantedToolIds.contains(toolId);
    if ((toolId == QLatin1String("read_transcript") ||
         toolId == QLatin1String("read_document_baseline")) &&
        !granted)
        return quotedTool(toolId) + QStringLiteral(" 尚未由当前运行显式授权。");
    if (_scenarioResolution) {
        const VelmicScenario& scenario = _scenarioResolution->scenario;
        if (!scenario.tools.isEmpty() && !scenario.tools.contains(toolId) && !granted)
            return quotedTool(toolId) + QStringLiteral(" 不在当前 scenario 的 allowlist 中。");
        if (scenario.deniedTools.contains(toolId))
            return quotedTool(toolId) + QStringLiteral(" 被当前 scenario 拒绝。");
    }
    if (accessPolicy && !accessPolicy->allows(toolId)) return accessPolicy->denialMessage(toolId);
    return std::nullopt;
}

QList<std::shared_ptr<ToolDefinition>> ToolManager::getToolsForAgent(
    const VelmicAgent* agent) const {
    QList<std::shared_ptr<ToolDefinition>> offered =
        agent ? _toolRegistry.toolsNamed(agent->tools) : _toolRegistry.tools();
    if (!_hostGrantedToolIds.isEmpty()) {
        for (const std::shared_ptr<ToolDefinition>& tool : _toolRegistry.tools())
            if (_hostGrantedToolIds.contains(tool->id()) && !offered.contains(tool))
                offered.append(tool);
    }
    QList<std::shared_ptr<ToolDefinition>> allowed;
    for (const std::shared_ptr<ToolDefinition>& tool : offered)
        if (!toolDenialMessage(tool->id())) allowed.append(tool);
    return allowed;
}

void ToolManager::grantHostTools(const QStringList& toolIds) {
    for (const QString& id : toolIds) {
        _hostGrantedToolIds.insert(id);
        std::shared_ptr<ToolDefinition> tool = _toolRegistry.getTool(id);
        if (!tool) continue;
        auto kept = std::find_if(_hostGrantedTools.begin(), _hostGrantedTools.end(),
                                 [&id](const auto& entry) { return entry.first == id; });
        if (kept != _hostGrantedTools.end())
            kept->second = std::move(tool);
        else
            _hostGrantedTools.emplace_back(id, std::move(tool));
    }
}

bool ToolManager::unregisterTool(const QString& toolId) {
    qCInfo(lcVelmoraTool).noquote() << "Unregistering tool: " + toolId;
    try {
        _toolRegistry.unregisterTool(toolId);
        _cache.invalidateTool(toolId);
        _hostGrantedToolIds.remove(toolId);
        std::erase_if(_hostGrantedTools,
                      [&toolId](const auto& entry) { return entry.first == toolId; });
        qCInfo(lcVelmoraTool).noquote() << "✅ Tool unregistered: " + toolId;
        return true;
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraTool).noquote()
            << "Failed to unregister tool: " + QString::fromUtf8(e.what());
        return false;
    }
}

void ToolManager::setAskUserCallback(QuestionTool::AskUser askUser) {
    _askUser = std::move(askUser);
    if (auto tool = std::dynamic_pointer_cast<QuestionTool>(getTool(QStringLiteral("question"))))
        tool->askUser = _askUser;
}

void ToolManager::setScenarioResolution(std::optional<ScenarioResolution> resolution) {
    _scenarioResolution = std::move(resolution);
    if (_scenarioResolution)
        qCInfo(lcVelmoraTool).noquote()
            << "ToolManager: scenario resolution set → " + _scenarioResolution->scenario.id;
    else
        qCInfo(lcVelmoraTool) << "ToolManager: scenario resolution cleared";
    if (auto skill = registeredSkillTool()) skill->setScenarioResolution(_scenarioResolution);
}

Json ToolManager::callContextMap() const {
    return _scenarioResolution ? _scenarioResolution->toContextMap() : Json::object();
}

void ToolManager::setRootActivationContext(std::shared_ptr<ActivationContext> context) {
    _rootActivationContext = std::move(context);
    if (auto skill = registeredSkillTool()) skill->rootActivationContext = _rootActivationContext;
    qCInfo(lcVelmoraTool).noquote() << QStringLiteral("SkillTool rootActivationContext ") +
                                           (_rootActivationContext ? "set" : "cleared");
}

void ToolManager::updateActiveAgent(std::optional<QString> agentId) {
    _activeAgentId = std::move(agentId);
    if (auto skill = registeredSkillTool()) skill->activeAgentId = _activeAgentId;
}

void ToolManager::setMurnId(QString murnId) {
    qCInfo(lcVelmoraTool).noquote() << "ToolManager: murnId set → " + murnId;
    _murnId = std::move(murnId);
    if (auto skill = registeredSkillTool()) skill->setMurnId(_murnId);
}

void ToolManager::setVFSContext(std::shared_ptr<VFSContext> context) {
    _vfsContext = std::move(context);
    qCInfo(lcVelmoraTool).noquote()
        << QStringLiteral("VFSContext ") + (_vfsContext
                                                ? QStringLiteral("set: ") + _vfsContext->contextId()
                                                : QStringLiteral("cleared: "));
}

bool ToolManager::hasVFS() const { return _vfsContext && _vfsContext->isInitialized(); }

QCoro::Task<> ToolManager::initializeVFS(QString contextId, QString workspaceRoot) {
    try {
        auto context =
            std::make_shared<VFSContext>(contextId, VFSPolicy::workspace(), workspaceRoot);
        _vfsContext = context;
        QCoro::Task<> initialization = context->initialize();
        co_await std::move(initialization);
        reregister(workspaceRoot);
        qCInfo(lcVelmoraTool).noquote() << "✅ VFS context initialized: " + contextId;
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraTool).noquote()
            << "Failed to initialize VFS context: " + QString::fromUtf8(e.what());
        _vfsContext.reset();
    }
}

void ToolManager::updateWorkingDirectory(const QString& directory) {
    qCInfo(lcVelmoraTool).noquote() << "📁 Updating working directory to: " + directory;
    pointPathResolverAt(directory);
    _cache.clear();
    qCInfo(lcVelmoraTool) << "🗑️ Tool cache cleared";
    reregister(directory);
    qCInfo(lcVelmoraTool) << "✅ Working directory updated and tools re-registered";
}

void ToolManager::setPermissionStore(PermissionRuleSource* store) {
    _permissionGate->setStore(store);
}

void ToolManager::setPermissionAsker(PermissionGate::Asker asker) {
    _permissionGate->setAsker(std::move(asker));
}

void ToolManager::setAgentDependencies(std::shared_ptr<AgentExecutor> executor,
                                       std::shared_ptr<AgentRegistry> registry,
                                       std::optional<QString> modelId,
                                       std::optional<QString> providerId) {
    _agentRegistry = std::move(registry);
    _agentExecutor = executor;
    qCInfo(lcVelmoraTool) << "Agent dependencies set for TaskTool";
    if (!_initialized || !_agentRegistry) return;
    _taskModelId =
        providerId && modelId ? std::optional<QString>(*providerId + u'/' + *modelId) : modelId;
    if (auto task = std::dynamic_pointer_cast<TaskTool>(getTool(QStringLiteral("task")))) {
        task->currentModelId = _taskModelId;
        qCInfo(lcVelmoraTool).noquote()
            << "✅ TaskTool model updated: " + _taskModelId.value_or(QStringLiteral("null"));
        return;
    }
    _toolRegistry.registerTool(std::make_shared<TaskTool>(_agentRegistry, _agentExecutor.lock(),
                                                          _activeSubagentRuns, _taskModelId));
    qCInfo(lcVelmoraTool) << "✅ TaskTool registered (late registration)";
}

void ToolManager::setNegotiator(std::shared_ptr<CapabilityNegotiator> negotiator) {
    _negotiator = std::move(negotiator);
    framework::ServiceLocator& locator = framework::getIt();
    _kbContextProvider = _negotiator && locator.isRegistered<KbContextProviderFactory>()
                             ? locator.get<KbContextProviderFactory>()->create(_negotiator, 16384)
                             : nullptr;
    _skillActivationManager = _negotiator && locator.isRegistered<SkillActivationManagerFactory>()
                                  ? locator.get<SkillActivationManagerFactory>()->create(
                                        _negotiator->registry(), _negotiator)
                                  : nullptr;
    if (!_initialized) return;
    if (hasTool(QStringLiteral("skill"))) _toolRegistry.unregisterTool(QStringLiteral("skill"));
    if (!_resourceRegistry) return;
    _toolRegistry.registerTool(createSkillTool());
    qCInfo(lcVelmoraTool)
        << "✅ SkillTool re-registered with negotiator + KB provider + activation manager";
}

framework::CancelToken ToolManager::executionToken(const QString& executionId) {
    auto found = _executions.find(executionId);
    if (found == _executions.end()) found = _executions.insert(executionId, {});
    return *found;
}

void ToolManager::beginExecution(const QString& executionId) {
    _executions.insert(executionId, framework::CancelToken());
}

void ToolManager::cancelExecution(const QString& executionId) {
    executionToken(executionId).cancel();
}

void ToolManager::endExecution(const QString& executionId) {
    _executions.remove(executionId);
    for (const char* id : {"read_transcript", "read_document_baseline"}) {
        if (auto tool = std::dynamic_pointer_cast<PerRunInputTool>(getTool(QLatin1String(id))))
            tool->endExecution(executionId);
    }
}

bool ToolManager::hasVirtualPathAccess(const ToolContext& context) const {
    return context.hasVFS() || hasVFS();
}

ToolExecutionResult ToolManager::sanitizeToolOutput(ToolExecutionResult result,
                                                    const ToolContext& context) const {
    if (!context.hasVFS() || result.output().isEmpty()) return result;
    const VFSPathTransformer transformer(*context.vfsContext);
    if (!transformer.containsPhysicalPaths(result.output())) return result;
    qCDebug(lcVelmoraTool) << "Sanitized tool output: physical paths converted to virtual";
    return ToolExecutionResult(result.title(), transformer.physicalToVirtual(result.output()),
                               result.metadata(), result.attachments());
}

void ToolManager::afterFileChange(const QString& toolId, const ToolContext& context) {
    _cache.invalidateScope(context.vfsContext ? context.vfsContext->contextId()
                                              : ToolExecutionCache::globalScope);
    _cache.invalidateScope(ToolExecutionCache::globalScope);
    if (!_workspaceStore) return;
    framework::fireAndForget(refreshWorkspace(_workspaceStore),
                             QStringLiteral("WorkspaceStore refresh after ") + toolId);
}

QCoro::Task<ToolExecutionResult> ToolManager::executeTool(QString toolId, Json params,
                                                          ToolContext context) {
    if (!_initialized) {
        QCoro::Task<> initialization = initialize();
        co_await std::move(initialization);
    }
    qCInfo(lcVelmoraTool).noquote() << "🔧 Executing tool: " + toolId;

    if (const std::optional<QString> executionId = context.executionId()) {
        context.cancel = executionToken(*executionId);
        if (context.cancel.isCancelled())
            co_return ToolExecutionResult::error(
                QStringLiteral("Tool call cancelled: the run was stopped."),
                QStringLiteral("Cancelled"));
    }

    if (const std::optional<QString> denial = toolDenialMessage(toolId)) {
        qCWarning(lcVelmoraTool).noquote() << "⛔ " + *denial;
        co_return ToolExecutionResult::error(*denial, QStringLiteral("Tool Access Denied"));
    }

    const std::shared_ptr<ToolDefinition> tool = _toolRegistry.getTool(toolId);
    if (!tool) {
        qCWarning(lcVelmoraTool).noquote() << "⛔ Tool not found: " + toolId;
        throw ToolNotFoundException(toolId);
    }
    if (!tool->validateParameters(params)) {
        qCWarning(lcVelmoraTool).noquote() << "⛔ Invalid parameters for tool: " + toolId;
        throw ToolValidationException(toolId, params);
    }

    const std::shared_ptr<PermissionGate> gate = _permissionGate;
    QCoro::Task<std::optional<QString>> permission =
        gate->check(PermissionRequest{QStringLiteral("tool"), {toolId}, toolId});
    if (const std::optional<QString> refusal = co_await std::move(permission)) {
        qCWarning(lcVelmoraTool).noquote() << "⛔ " + *refusal;
        co_return ToolExecutionResult::error(*refusal, QStringLiteral("Permission Denied"));
    }

    if (virtualPathTools().contains(toolId) && !hasVirtualPathAccess(context)) {
        QStringList requested;
        collectVirtualPaths(params, requested);
        if (!requested.isEmpty()) {
            const QString joined = requested.join(QStringLiteral(", "));
            qCWarning(lcVelmoraTool).noquote()
                << "⛔ Virtual path requested without VFS context. tool=" + toolId +
                       ", params=" + joined;
            co_return ToolExecutionResult::error(
                QStringLiteral("Tool `") + toolId +
                    QStringLiteral("` received virtual path(s) but VFS context is not "
                                   "initialized.\nVirtual paths are not available in fallback "
                                   "mode.\nRequested: ") +
                    joined,
                QStringLiteral("VFS Not Initialized"));
        }
    }

    if (!context.vfsContext && _vfsContext) context = context.copyWith(_vfsContext);
    const QString scope = context.vfsContext ? context.vfsContext->contextId() : QString();
    const bool cached = cachedTools().contains(toolId);
    if (cached) {
        if (std::optional<ToolExecutionResult> hit = _cache.get(toolId, params, scope)) {
            qCInfo(lcVelmoraTool).noquote() << "✅ Cache hit for tool: " + toolId;
            co_return std::move(*hit);
        }
    }

    std::exception_ptr failure;
    std::optional<ToolExecutionResult> result;
    try {
        QCoro::Task<ToolExecutionResult> execution = tool->execute(params, context);
        result = sanitizeToolOutput(co_await std::move(execution), context);
        if (cached && !result->isError() && result->metadata().reusable)
            _cache.put(toolId, params, *result, scope);
        if (fileChangingTools().contains(toolId) && !result->isError())
            afterFileChange(toolId, context);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCCritical(lcVelmoraTool).noquote()
            << "❌ Tool execution failed: " + framework::errorText(failure);
        std::rethrow_exception(failure);
    }
    co_return std::move(*result);
}

}  // namespace velmora
