#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/json/json.h"
#include "framework/platform/cancel_token.h"
#include "velmora/core/agent/agent_tools.h"
#include "velmora/core/permission/permission_gate.h"
#include "velmora/core/scenario/scenario_resolution.h"
#include "velmora/core/tool/tool_access_policy.h"
#include "velmora/core/tool/tool_context.h"
#include "velmora/core/tool/tool_execution_cache.h"
#include "velmora/core/tool/tool_execution_result.h"
#include "velmora/core/tool/tool_registry.h"
#include "velmora/core/tool/tools/question_tool.h"
#include "velmora/core/tool/truncation/output_truncator.h"

namespace velmora {

class ActivationContext;
class AgentExecutor;
class AgentRegistry;
class CapabilityNegotiator;
class KbContextProvider;
class PermissionRuleSource;
class ResourceRegistry;
class SkillActivationManager;
class SkillTool;
class TodoList;
class ToolDefinition;
class VFSContext;
class CurrentWorkspace;
struct VelmicAgent;

// The one entry point for running tools in one context (the app or a chat sandbox). It owns a
// registry of the built-in tools wired to its stores, a result cache for read-only tools and an
// output truncator; it decides which tools an agent is offered and whether a call may run
// (scenario allowlist and denylist, host grants, the host's access policy, the stored
// permission rules), refuses virtual paths without a virtual file system, hands its VFS context
// to calls without one, and after a successful file-changing call clears the cached results of
// that scope and asks the workspace store to rescan.
//
// Re-registration (initializeVFS, updateWorkingDirectory) builds fresh tool instances and gives
// them the settings the manager keeps (the question tool's callback, the murn id, the scenario
// resolution, the root activation context and active agent, the task tool's model). Every call of
// an execution shares that execution's cancel token: cancelExecution trips it, and a call of a
// cancelled execution runs nothing. UI thread only.
class ToolManager : public AgentTools {
public:
    // Tools whose successful results are cached.
    static const QSet<QString>& cachedTools();
    // Tools after whose successful call the workspace is rescanned and the cache scope cleared.
    static const QSet<QString>& fileChangingTools();
    // Tools whose parameters are checked for virtual paths when there is no VFS.
    static const QSet<QString>& virtualPathTools();

    ToolManager(std::shared_ptr<TodoList> todoListStore,
                std::shared_ptr<CurrentWorkspace> workspaceStore,
                std::shared_ptr<ResourceRegistry> registry = nullptr);
    ~ToolManager() override;

    // Written and cleared by hosts when they start and close a run.
    std::optional<ToolAccessPolicy> accessPolicy;

    bool isInitialized() const { return _initialized; }
    // Registers the built-in tools once, before its first suspension.
    QCoro::Task<> initialize();

    // Runs one call. Refusals are error results ("Tool Access Denied", "Permission Denied",
    // "VFS Not Initialized", "Cancelled"); an unknown id throws ToolNotFoundException, refused
    // parameters ToolValidationException, and a fault of the tool is rethrown.
    QCoro::Task<ToolExecutionResult> executeTool(QString toolId, Json params,
                                                 ToolContext context) override;

    std::shared_ptr<ToolDefinition> getTool(const QString& toolId) const;
    bool hasTool(const QString& toolId) const;
    // Hosts register their own tools here directly.
    ToolRegistry& toolRegistry() { return _toolRegistry; }
    // The agent's tools, then the host-granted ones, without the refused ones.
    QList<std::shared_ptr<ToolDefinition>> getToolsForAgent(
        const VelmicAgent* agent) const override;
    // Grants the ids to the current run and keeps the definitions registered under them now.
    void grantHostTools(const QStringList& toolIds);
    const QSet<QString>& hostGrantedToolIds() const { return _hostGrantedToolIds; }
    // Removes the tool, its cached results, its grant and its kept definition.
    bool unregisterTool(const QString& toolId);

    // The question tool's ask-user callback, kept for the instances of later re-registrations.
    void setAskUserCallback(QuestionTool::AskUser askUser);

    void setScenarioResolution(std::optional<ScenarioResolution> resolution);
    const std::optional<ScenarioResolution>& scenarioResolution() const {
        return _scenarioResolution;
    }
    Json callContextMap() const override;
    void setRootActivationContext(std::shared_ptr<ActivationContext> context);
    const std::shared_ptr<ActivationContext>& rootActivationContext() const {
        return _rootActivationContext;
    }
    void updateActiveAgent(std::optional<QString> agentId) override;
    const std::optional<QString>& activeAgentId() const { return _activeAgentId; }
    void setMurnId(QString murnId);
    const std::optional<QString>& murnId() const { return _murnId; }

    void setVFSContext(std::shared_ptr<VFSContext> context);
    const std::shared_ptr<VFSContext>& vfsContext() const { return _vfsContext; }
    bool hasVFS() const;
    // Creates and initialises a context over the root and re-registers the tools with the root
    // as working directory. A failure is logged and leaves no context.
    QCoro::Task<> initializeVFS(QString contextId, QString workspaceRoot);
    // Points the path resolver and fresh tools at the directory and clears the result cache.
    void updateWorkingDirectory(const QString& directory);
    // The directory the tools were last built with (absent: none known).
    const std::optional<QString>& workingDirectory() const { return _workingDirectory; }

    // The rules the permission gate evaluates; a sandbox points its own manager at its store.
    void setPermissionStore(PermissionRuleSource* store);
    // Installed by the chat; without one, calls that need the user's confirmation are refused.
    void setPermissionAsker(PermissionGate::Asker asker);
    const std::shared_ptr<PermissionGate>& permissionGate() const { return _permissionGate; }

    // Subagent delegation: the "task" tool runs its subagents through `executor`. Before
    // initialisation the tool is built at registration (without a model); afterwards the
    // registered one gets the model "<provider>/<model>" (the model id alone without a
    // provider), or a new one is registered, and later re-registrations keep that model.
    void setAgentDependencies(std::shared_ptr<AgentExecutor> executor,
                              std::shared_ptr<AgentRegistry> registry,
                              std::optional<QString> modelId = std::nullopt,
                              std::optional<QString> providerId = std::nullopt);

    // Capability negotiation for the skill tool: builds the knowledge-base provider (16384
    // characters per knowledge base) and the activation manager through the factories the
    // resource subsystem registered in the global service locator (none without a factory),
    // and once initialised registers a new skill tool with them when a resource registry is
    // present.
    void setNegotiator(std::shared_ptr<CapabilityNegotiator> negotiator);
    const std::shared_ptr<CapabilityNegotiator>& negotiator() const { return _negotiator; }

    void beginExecution(const QString& executionId) override;
    // Trips the execution's token: waiting tools end and later calls run nothing.
    void cancelExecution(const QString& executionId) override;
    // Drops the execution's token and the per-run tools' bindings of it.
    void endExecution(const QString& executionId) override;

    const OutputTruncator& outputTruncator() const { return _outputTruncator; }
    ToolExecutionCache& cache() { return _cache; }

private:
    // Fresh built-in instances for a working directory.
    std::vector<std::shared_ptr<ToolDefinition>> buildBuiltinTools(
        const std::optional<QString>& workingDirectory) const;
    void registerBuiltinTools(const std::optional<QString>& workingDirectory);
    void reregister(const QString& workingDirectory);
    std::optional<QString> toolDenialMessage(const QString& toolId) const;
    bool hasVirtualPathAccess(const ToolContext& context) const;
    ToolExecutionResult sanitizeToolOutput(ToolExecutionResult result,
                                           const ToolContext& context) const;
    framework::CancelToken executionToken(const QString& executionId);
    std::shared_ptr<SkillTool> createSkillTool() const;
    std::shared_ptr<SkillTool> registeredSkillTool() const;
    void afterFileChange(const QString& toolId, const ToolContext& context);

    OutputTruncator _outputTruncator;
    std::shared_ptr<CurrentWorkspace> _workspaceStore;
    std::shared_ptr<TodoList> _todoListStore;
    std::shared_ptr<ResourceRegistry> _resourceRegistry;
    std::shared_ptr<CapabilityNegotiator> _negotiator;
    std::shared_ptr<KbContextProvider> _kbContextProvider;
    std::shared_ptr<SkillActivationManager> _skillActivationManager;
    std::shared_ptr<AgentRegistry> _agentRegistry;
    // Weak: the executor holds this manager.
    std::weak_ptr<AgentExecutor> _agentExecutor;
    // The subagent runs of the task tool under way on this manager.
    std::shared_ptr<int> _activeSubagentRuns = std::make_shared<int>(0);
    std::optional<QString> _murnId;
    std::optional<ScenarioResolution> _scenarioResolution;
    std::shared_ptr<ActivationContext> _rootActivationContext;
    std::optional<QString> _activeAgentId;
    QuestionTool::AskUser _askUser;
    // The task tool's model as setAgentDependencies last set it after initialisation.
    std::optional<QString> _taskModelId;
    QSet<QString> _hostGrantedToolIds;
    std::vector<std::pair<QString, std::shared_ptr<ToolDefinition>>> _hostGrantedTools;
    std::shared_ptr<VFSContext> _vfsContext;
    std::optional<QString> _workingDirectory;
    ToolRegistry _toolRegistry;
    ToolExecutionCache _cache;
    std::shared_ptr<PermissionGate> _permissionGate = std::make_shared<PermissionGate>();
    QHash<QString, framework::CancelToken> _executions;
    bool _initialized = false;
};

}  // namespace velmora
