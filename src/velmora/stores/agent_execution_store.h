#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/agent/agent_result.h"
#include "velmora/core/agent/agent_roster.h"
#include "velmora/core/agent/agent_router.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/scenario/scenario_resolution.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/records/agent_execution.h"
#include "velmora/stores/base/base_store_mixin.h"

namespace framework {
class ServiceLocator;
}

namespace velmora {

class AgentService;
class ToolManager;
class VFSContext;
class VFSContextManager;

// The agent selection of one chat: its own agent registry (built-in agents first), the selected
// built-in agent ("general" at the start), an optional scenario with its resolution, the auto
// mode that routes each input to an agent, and the texts that extend the system prompt. Its
// product is effectiveSystemPrompt, the system message of every model request of the chat.
// Services (resource registry, scenario resolver) are looked up in `locator` on each use. UI
// thread only.
class AgentExecutionStore : public QObject, public AgentRoster, public BaseStoreMixin {
    Q_OBJECT
    Q_PROPERTY(std::optional<velmora::VelmicAgent> selectedAgent READ selectedAgent NOTIFY
                   selectedAgentChanged)
    Q_PROPERTY(std::optional<velmora::VelmicAgent> selectedBuiltinAgent READ selectedBuiltinAgent
                   NOTIFY selectedBuiltinAgentChanged)
    Q_PROPERTY(std::optional<velmora::VelmicScenario> selectedScenario READ selectedScenario NOTIFY
                   selectedScenarioChanged)
    Q_PROPERTY(QList<velmora::VelmicAgent> agents READ agents NOTIFY agentsChanged)
    Q_PROPERTY(
        QList<velmora::AgentExecution> runningAgents READ runningAgents NOTIFY runningAgentsChanged)
    Q_PROPERTY(bool isExecutingAgents READ isExecutingAgents NOTIFY isExecutingAgentsChanged)
    Q_PROPERTY(QString systemPromptExtension READ systemPromptExtension NOTIFY
                   systemPromptExtensionChanged)
    Q_PROPERTY(bool isAutoMode READ isAutoMode NOTIFY isAutoModeChanged)
    Q_PROPERTY(std::optional<QString> lastAutoSelectedAgentId READ lastAutoSelectedAgentId NOTIFY
                   lastAutoSelectedAgentIdChanged)

public:
    explicit AgentExecutionStore(framework::ServiceLocator& locator, QObject* parent = nullptr);
    ~AgentExecutionStore() override;

    // Set by the sandbox scope; initializeVFS hands the new VFS context to it.
    std::shared_ptr<ToolManager> toolManager;
    // Set by a bench to restrict the agents its picker offers; absent in ordinary chats.
    std::optional<QList<QString>> pickerAgentIds;

    // This chat's own registry; the tool manager's task tool shares it.
    const std::shared_ptr<AgentRegistry>& agentRegistry() const override { return _agentRegistry; }

    const std::optional<VelmicAgent>& selectedAgent() const { return _selectedAgent; }
    const std::optional<VelmicAgent>& selectedBuiltinAgent() const { return _selectedBuiltinAgent; }
    const std::optional<VelmicScenario>& selectedScenario() const { return _selectedScenario; }
    const QList<VelmicAgent>& agents() const override { return _agents; }
    const QList<AgentExecution>& runningAgents() const { return _runningAgents; }
    const QList<AgentResult>& agentResults() const { return _agentResults; }
    bool isExecutingAgents() const { return _isExecutingAgents; }
    const QString& systemPromptExtension() const { return _systemPromptExtension; }
    bool isAutoMode() const { return _isAutoMode; }
    const std::optional<QString>& lastAutoSelectedAgentId() const {
        return _lastAutoSelectedAgentId;
    }

    QList<VelmicAgent> allAgents() const { return _agentRegistry->getAllAgents(); }
    // The registry's active scenarios when a ResourceRegistry is registered, else the selected
    // scenario alone (or nothing).
    QList<VelmicScenario> allScenarios() const;
    // The effective agent's prompt, "\n\n", then the scenario context, the current-time block,
    // the VFS extension, the prompt extension and, for an agent with "write_file", the
    // provenance-citation rules, joined by "\n\n". Computed afresh on every read.
    QString effectiveSystemPrompt() const;
    // The bound resolution when it is of the selected scenario's id and version; otherwise a
    // fresh one from the registered ScenarioResolver (not stored); none without a scenario.
    std::optional<ScenarioResolution> effectiveScenarioResolution() const;
    // The auto-selected agent in auto mode, else the selected built-in agent.
    std::optional<VelmicAgent> effectiveAgent() const;

    bool hasVFS() const;
    std::shared_ptr<VFSContext> vfsContext() const;

    void selectAgent(const VelmicAgent& agent);
    // An unknown id is reported through setError and changes nothing.
    void selectBuiltinAgent(const QString& agentId);
    void selectScenario(const VelmicScenario& scenario);
    void clearScenario();
    void setSystemPromptExtension(const QString& text);
    void setAgentService(const std::shared_ptr<AgentService>& service);
    void toggleAutoMode();
    // In auto mode the router's choice among the primary agents (remembered as
    // lastAutoSelectedAgentId); otherwise, or without a choice, the selected built-in agent.
    std::optional<VelmicAgent> selectAgentForInput(const QString& input);
    void clearResults();
    // Empties the agent list, then fills it with the registry's agents in registration order
    // (two agentsChanged).
    void reloadAgentsFromRegistry() override;
    // In one change of the agent list (one agentsChanged): removes the agents of `removedIds`,
    // puts each of `updated` in place of the entry of its id (skipped without one) and appends
    // `added` in order. The registry is not touched.
    void applyAgentListChanges(const QSet<QString>& removedIds, const QList<VelmicAgent>& updated,
                               const QList<VelmicAgent>& added);
    // Registers the resolution's agent (replacing one of the same id) and keeps the resolution.
    void bindScenarioResolution(const ScenarioResolution& resolution);
    // Never fails: a failed initialisation is logged and leaves the store without VFS.
    QCoro::Task<> initializeVFS(QString sessionId, QString workspacePath);

    // The observables and computed values, one "name: value" line each.
    QString toString() const;

    // "<current_time>\nDate & Time: YYYY-MM-DD HH (Weekday)\n</current_time>".
    static QString currentTimeBlock(const QDateTime& now);
    static QString scenarioContextBlock(const ScenarioResolution& resolution,
                                        const std::optional<VelmicAgent>& builtinAgent);

Q_SIGNALS:
    void selectedAgentChanged();
    void selectedBuiltinAgentChanged();
    void selectedScenarioChanged();
    void agentsChanged();
    void runningAgentsChanged();
    void agentResultsChanged();
    void isExecutingAgentsChanged();
    void systemPromptExtensionChanged();
    void isAutoModeChanged();
    void lastAutoSelectedAgentIdChanged();

private:
    void setSelectedBuiltinAgent(const VelmicAgent& agent);
    void finishVFS(const std::shared_ptr<VFSContextManager>& manager, const QString& sessionId,
                   const std::optional<QString>& failure);

    framework::ServiceLocator& _locator;
    std::shared_ptr<AgentRegistry> _agentRegistry;
    std::optional<ScenarioResolution> _boundResolution;
    AgentRouter _agentRouter;
    std::shared_ptr<VFSContextManager> _vfsManager;
    QString _vfsPromptExtension;

    std::optional<VelmicAgent> _selectedAgent;
    std::optional<VelmicAgent> _selectedBuiltinAgent;
    std::optional<VelmicScenario> _selectedScenario;
    QList<VelmicAgent> _agents;
    QList<AgentExecution> _runningAgents;
    QList<AgentResult> _agentResults;
    bool _isExecutingAgents = false;
    QString _systemPromptExtension;
    bool _isAutoMode = false;
    std::optional<QString> _lastAutoSelectedAgentId;
};

}  // namespace velmora
