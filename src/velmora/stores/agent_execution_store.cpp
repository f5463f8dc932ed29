#include "velmora/stores/agent_execution_store.h"

#include <QLocale>
#include <QStringList>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/service_locator.h"
#include "velmora/core/agent/agent_system_prompt.h"
#include "velmora/core/output/output_contract.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/scenario_resolver.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/core/vfs/vfs_context_manager.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

namespace {

const QString kGeneralAgentId = QStringLiteral("general");
const QString kRule = QString(40, QLatin1Char('='));

QString nullableText(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("null");
}

QString agentText(const std::optional<VelmicAgent>& agent) {
    return agent ? agent->toString() : QStringLiteral("null");
}

QString agentListText(const QList<VelmicAgent>& agents) {
    QStringList items;
    for (const VelmicAgent& agent : agents) items.append(agent.toString());
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString scenarioText(const std::optional<VelmicScenario>& scenario) {
    if (!scenario) return QStringLiteral("null");
    return QStringLiteral("VelmicScenario(id: %1, name: %2, version: %3)")
        .arg(scenario->id, scenario->name, scenario->version);
}

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Drops the wrapper prefix a scenario may put before a registry id.
QString agentReferenceId(const QString& reference) {
    QString id = reference.trimmed();
    if (id.startsWith(QStringLiteral("local:"))) id = id.mid(6);
    return id;
}

// Runs the initialisation without touching the store, so its outcome can be bound to it.
// The failure's text, or none.
QCoro::Task<std::optional<QString>> initializeManager(std::shared_ptr<VFSContextManager> manager,
                                                      QString sessionId, QString workspacePath) {
    std::exception_ptr failure;
    try {
        auto init = manager->initializeForSession(sessionId, workspacePath);
        co_await init;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return framework::errorText(failure);
    co_return std::nullopt;
}

}  // namespace

AgentExecutionStore::AgentExecutionStore(framework::ServiceLocator& locator, QObject* parent)
    : QObject(parent),
      BaseStoreMixin(lcVelmoraStore),
      _locator(locator),
      _agentRegistry(std::make_shared<AgentRegistry>()),
      _agentRouter(*_agentRegistry) {
    _agents = _agentRegistry->getAllAgents();
    _selectedBuiltinAgent = _agentRegistry->getAgent(kGeneralAgentId);
}

AgentExecutionStore::~AgentExecutionStore() = default;

void AgentExecutionStore::reloadAgentsFromRegistry() {
    _agents.clear();
    Q_EMIT agentsChanged();
    _agents = _agentRegistry->getAllAgents();
    Q_EMIT agentsChanged();
}

void AgentExecutionStore::applyAgentListChanges(const QSet<QString>& removedIds,
                                                const QList<VelmicAgent>& updated,
                                                const QList<VelmicAgent>& added) {
    _agents.removeIf([&](const VelmicAgent& agent) { return removedIds.contains(agent.id); });
    for (const VelmicAgent& agent : updated) {
        for (VelmicAgent& entry : _agents) {
            if (entry.id == agent.id) entry = agent;
        }
    }
    _agents.append(added);
    Q_EMIT agentsChanged();
}

QList<VelmicScenario> AgentExecutionStore::allScenarios() const {
    if (_locator.isRegistered<ResourceRegistry>())
        return _locator.get<ResourceRegistry>()->activeScenarios();
    if (_selectedScenario) return {*_selectedScenario};
    return {};
}

std::optional<VelmicAgent> AgentExecutionStore::effectiveAgent() const {
    if (_isAutoMode && _lastAutoSelectedAgentId)
        return _agentRegistry->getAgent(*_lastAutoSelectedAgentId);
    return _selectedBuiltinAgent;
}

std::optional<ScenarioResolution> AgentExecutionStore::effectiveScenarioResolution() const {
    if (!_selectedScenario) return std::nullopt;
    if (_boundResolution && _boundResolution->scenario.id == _selectedScenario->id &&
        _boundResolution->scenario.version == _selectedScenario->version)
        return _boundResolution;
    if (!_locator.isRegistered<ScenarioResolver>()) return ScenarioResolution{*_selectedScenario};
    std::optional<QString> language;
    ScenarioResolver::Options options;
    if (_locator.isRegistered<ResourceRegistry>()) {
        const auto registry = _locator.get<ResourceRegistry>();
        language = registry->activeLanguage();
        options.murnId = registry->activeMurnId();
    }
    return _locator.get<ScenarioResolver>()->resolve(*_selectedScenario, language, options);
}

QString AgentExecutionStore::currentTimeBlock(const QDateTime& now) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("<current_time>\nDate & Time: ") +
           now.toString(QStringLiteral("yyyy-MM-dd HH")) + QStringLiteral(" (") +
           english.dayName(now.date().dayOfWeek(), QLocale::LongFormat) +
           QStringLiteral(")\n</current_time>");
}

QString AgentExecutionStore::scenarioContextBlock(const ScenarioResolution& resolution,
                                                  const std::optional<VelmicAgent>& builtinAgent) {
    const VelmicScenario& scenario = resolution.scenario;
    QStringList lines{QStringLiteral("## Scenario Context"), QString(),
                      QStringLiteral("- Scenario ID: ") + scenario.id,
                      QStringLiteral("- Scenario Name: ") + scenario.name,
                      QStringLiteral("- Scenario Version: ") + scenario.version};
    if (scenario.groupId && !scenario.groupId->isEmpty())
        lines.append(QStringLiteral("- Scenario Group: ") + *scenario.groupId);
    if (resolution.agent) {
        lines.append(QStringLiteral("- Bound Agent: ") + resolution.agent->name +
                     QStringLiteral(" (") + resolution.agent->id + QLatin1Char(')'));
    }
    if (!resolution.resolvedSkills.isEmpty()) {
        QStringList names;
        for (const SkillInfo& skill : resolution.resolvedSkills) names.append(skill.name);
        lines.append(QStringLiteral("- Bound Skills: ") + names.join(QStringLiteral(", ")));
    }
    if (!scenario.description.isEmpty()) lines << QString() << scenario.description;
    const auto contract = builtinAgent && builtinAgent->outputContract
                              ? builtinAgent->outputContract
                              : scenario.outputContract;
    if (contract && contract->format == ScenarioOutputFormat::json) {
        lines << QString() << QStringLiteral("- Output Format: JSON");
        if (contract->schemaId)
            lines.append(QStringLiteral("- JSON Schema ID: ") + *contract->schemaId);
        if (contract->strict) lines.append(QStringLiteral("- JSON Output: strict"));
        if (contract->eventName)
            lines.append(QStringLiteral("- Output Event: ") + *contract->eventName);
        if (contract->jsonSchema)
            lines.append(QStringLiteral("- JSON Schema: ") +
                         framework::json::dump(*contract->jsonSchema));
        const QString instruction = toSystemInstruction(*contract);
        if (!instruction.isEmpty()) lines << QString() << instruction;
    } else {
        lines << QString() << QStringLiteral("- Output Format: Text");
    }
    if (!scenario.content.isEmpty()) lines << QString() << scenario.content.trimmed();
    return lines.join(QLatin1Char('\n')).trimmed();
}

QString AgentExecutionStore::effectiveSystemPrompt() const {
    // The routed agent's prompt goes with the routed agent's tools.
    const auto agent = effectiveAgent();
    const QString base = agent ? agent->systemPrompt : QString();
    const auto resolution = effectiveScenarioResolution();
    QStringList blocks;
    if (resolution) {
        const QString context = scenarioContextBlock(*resolution, _selectedBuiltinAgent);
        if (!context.isEmpty()) blocks.append(context);
    }
    blocks.append(currentTimeBlock(framework::Clock::now().toLocalTime()));
    if (!_vfsPromptExtension.isEmpty()) blocks.append(_vfsPromptExtension);
    if (!_systemPromptExtension.isEmpty()) blocks.append(_systemPromptExtension);
    if (agent && agent->tools.contains(QStringLiteral("write_file")))
        blocks.append(dataProvenanceCitationBlock());
    return base + QStringLiteral("\n\n") + blocks.join(QStringLiteral("\n\n"));
}

bool AgentExecutionStore::hasVFS() const { return _vfsManager && _vfsManager->isInitialized(); }

std::shared_ptr<VFSContext> AgentExecutionStore::vfsContext() const {
    return _vfsManager ? _vfsManager->currentContext() : nullptr;
}

void AgentExecutionStore::selectAgent(const VelmicAgent& agent) {
    _selectedAgent = agent;
    qCDebug(lcVelmoraStore).noquote() << QStringLiteral("Selected agent: ") + agent.name;
    Q_EMIT selectedAgentChanged();
}

void AgentExecutionStore::setSelectedBuiltinAgent(const VelmicAgent& agent) {
    _selectedBuiltinAgent = agent;
    Q_EMIT selectedBuiltinAgentChanged();
}

void AgentExecutionStore::selectBuiltinAgent(const QString& agentId) {
    const auto agent = _agentRegistry->getAgent(agentId);
    if (!agent) {
        setError(QStringLiteral("Agent not found: ") + agentId);
        return;
    }
    setSelectedBuiltinAgent(*agent);
    qCInfo(lcVelmoraStore).noquote() << kRule;
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("🔄 Selected built-in agent: %1 (ID: %2)").arg(agent->name, agent->id);
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("System prompt length: %1 characters").arg(agent->systemPrompt.size());
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("Available tools: ") + agent->tools.join(QStringLiteral(", "));
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("Effective system prompt length: %1 characters")
               .arg(effectiveSystemPrompt().size());
    qCInfo(lcVelmoraStore).noquote() << kRule;
}

void AgentExecutionStore::selectScenario(const VelmicScenario& scenario) {
    _selectedScenario = scenario;
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("🔄 Selected scenario: %1 (ID: %2)").arg(scenario.name, scenario.id);
    if (_boundResolution && _boundResolution->agent) {
        const VelmicAgent agent = *_boundResolution->agent;
        _agentRegistry->registerAgent(agent);
        setSelectedBuiltinAgent(agent);
        qCInfo(lcVelmoraStore).noquote()
            << QStringLiteral("🔄 Scenario resolved agent selected: %1 (%2)")
                   .arg(agent.name, agent.id);
    } else if (scenario.agentId && !scenario.agentId->trimmed().isEmpty()) {
        const auto agent = _agentRegistry->getAgent(agentReferenceId(*scenario.agentId));
        if (agent) {
            setSelectedBuiltinAgent(*agent);
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("🔄 Scenario bound agent selected: %1 (%2)")
                       .arg(agent->name, agent->id);
        } else {
            setError(QStringLiteral("Scenario \"%1\" references missing agent \"%2\"")
                         .arg(scenario.id, *scenario.agentId));
        }
    }
    Q_EMIT selectedScenarioChanged();
}

void AgentExecutionStore::clearScenario() {
    _selectedScenario.reset();
    _boundResolution.reset();
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Scenario selection cleared");
    Q_EMIT selectedScenarioChanged();
}

void AgentExecutionStore::setSystemPromptExtension(const QString& text) {
    _systemPromptExtension = text;
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("System prompt extension updated");
    Q_EMIT systemPromptExtensionChanged();
}

void AgentExecutionStore::setAgentService(const std::shared_ptr<AgentService>&) {
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("AgentService injected for sandbox mode");
}

void AgentExecutionStore::toggleAutoMode() {
    _isAutoMode = !_isAutoMode;
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("Auto mode ") +
               (_isAutoMode ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    const bool clearedSelection = !_isAutoMode && _lastAutoSelectedAgentId;
    if (!_isAutoMode) _lastAutoSelectedAgentId.reset();
    Q_EMIT isAutoModeChanged();
    if (clearedSelection) Q_EMIT lastAutoSelectedAgentIdChanged();
}

std::optional<VelmicAgent> AgentExecutionStore::selectAgentForInput(const QString& input) {
    if (!_isAutoMode) return _selectedBuiltinAgent;
    const auto agent = _agentRouter.selectAgent(input, _agentRegistry->getPrimaryAgents());
    if (!agent) return _selectedBuiltinAgent;
    _lastAutoSelectedAgentId = agent->id;
    const QString preview = input.size() > 50 ? input.left(50) + QStringLiteral("...") : input;
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("🤖 Auto-selected agent: %1 (ID: %2)").arg(agent->name, agent->id);
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("   Input preview: \"%1\"").arg(preview);
    Q_EMIT lastAutoSelectedAgentIdChanged();
    return agent;
}

void AgentExecutionStore::clearResults() {
    _agentResults.clear();
    _runningAgents.clear();
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Agent results cleared");
    Q_EMIT agentResultsChanged();
    Q_EMIT runningAgentsChanged();
}

void AgentExecutionStore::bindScenarioResolution(const ScenarioResolution& resolution) {
    _boundResolution = resolution;
    if (resolution.agent) _agentRegistry->registerAgent(*resolution.agent);
}

QCoro::Task<> AgentExecutionStore::initializeVFS(QString sessionId, QString workspacePath) {
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("Initializing VFS for session: ") + sessionId;
    auto manager = std::make_shared<VFSContextManager>();
    _vfsManager = manager;
    auto outcome = initializeManager(manager, sessionId, workspacePath);
    auto finish = [this, manager, sessionId](std::optional<QString> failure) {
        finishVFS(manager, sessionId, failure);
    };
    const QString what = QStringLiteral("VFS initialisation");
    auto bound = framework::detail::runBound(this, std::move(outcome), finish, what);
    co_await bound;
}

void AgentExecutionStore::finishVFS(const std::shared_ptr<VFSContextManager>& manager,
                                    const QString& sessionId,
                                    const std::optional<QString>& failure) {
    if (failure) {
        qCCritical(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to initialize VFS: ") + *failure;
        // Only this call's manager is dropped; a newer call's stays.
        if (_vfsManager == manager) _vfsManager.reset();
        _vfsPromptExtension.clear();
        return;
    }
    // A newer call may have replaced the manager meanwhile: its state is the current one.
    if (!_vfsManager) return;
    _vfsPromptExtension = _vfsManager->getAIPromptExtension();
    if (toolManager) toolManager->setVFSContext(_vfsManager->currentContext());
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("VFS prompt extension added: %1 characters")
                                            .arg(_vfsPromptExtension.size());
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("✅ VFS initialized for session: ") + sessionId;
}

QString AgentExecutionStore::toString() const {
    const auto resolution = effectiveScenarioResolution();
    QStringList results;
    for (const AgentResult& result : _agentResults) results.append(result.toString());
    const QStringList lines{
        QStringLiteral("selectedAgent: ") + agentText(_selectedAgent),
        QStringLiteral("selectedBuiltinAgent: ") + agentText(_selectedBuiltinAgent),
        QStringLiteral("selectedScenario: ") + scenarioText(_selectedScenario),
        QStringLiteral("agents: ") + agentListText(_agents),
        QStringLiteral("runningAgents: %1").arg(_runningAgents.size()),
        QStringLiteral("agentResults: [") + results.join(QStringLiteral(", ")) + QLatin1Char(']'),
        QStringLiteral("isExecutingAgents: ") + boolText(_isExecutingAgents),
        QStringLiteral("systemPromptExtension: ") + _systemPromptExtension,
        QStringLiteral("isAutoMode: ") + boolText(_isAutoMode),
        QStringLiteral("lastAutoSelectedAgentId: ") + nullableText(_lastAutoSelectedAgentId),
        QStringLiteral("allAgents: ") + agentListText(allAgents()),
        QStringLiteral("allScenarios: %1").arg(allScenarios().size()),
        QStringLiteral("effectiveSystemPrompt: ") + effectiveSystemPrompt(),
        QStringLiteral("effectiveScenarioResolution: ") +
            (resolution ? scenarioText(resolution->scenario) : QStringLiteral("null")),
        QStringLiteral("effectiveAgent: ") + agentText(effectiveAgent())};
    return lines.join(QLatin1Char('\n'));
}

}  // namespace velmora
