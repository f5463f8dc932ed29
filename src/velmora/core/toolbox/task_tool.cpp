#include "velmora/core/toolbox/task_tool.h"

#include <QDateTime>
#include <QScopeGuard>

#include "framework/core/errors.h"
#include "velmora/core/agent/agent_executor.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/tool/tool_logging.h"

namespace velmora {

namespace json = framework::json;

namespace {

const QString kRule = QString(40, QLatin1Char('='));

QString openingTag(const QString& agentId) {
    return QStringLiteral("<subagent_result agent=\"") + agentId + QStringLiteral("\">\n");
}

QString firstSentence(const QString& description) {
    const qsizetype stop = description.indexOf(QLatin1Char('.'));
    return stop < 0 ? description : description.left(stop);
}

QString formatResult(const VelmicAgent& agent, const AgentResult& result, qint64 seconds) {
    QString out = openingTag(agent.id) + QStringLiteral("\n**Agent**: ") + agent.name +
                  QStringLiteral("\n**Duration**: ") + QString::number(seconds) +
                  QStringLiteral("s\n\n");
    if (result.content() && !result.content()->isEmpty())
        out += QStringLiteral("**Result**:\n") + *result.content() + QLatin1Char('\n');
    else
        out += QStringLiteral("**Result**: (no output)\n");
    if (result.error() && !result.error()->isEmpty())
        out += QStringLiteral("\n**Error**: ") + *result.error() + QLatin1Char('\n');
    return out + QStringLiteral("\n</subagent_result>\n");
}

QString mockResult(const VelmicAgent& agent, const QString& prompt) {
    const QString echoed = prompt.size() > 500 ? prompt.left(500) + QStringLiteral("...") : prompt;
    return openingTag(agent.id) + QStringLiteral("\n**Agent**: ") + agent.name +
           QStringLiteral(
               "\n**Status**: Mock mode (no executor configured)\n\n"
               "**Note**: The task tool is configured but no AgentExecutor is "
               "available.\nTo enable full functionality, provide an AgentExecutor "
               "when creating the TaskTool.\n\n**Prompt received**:\n") +
           echoed + QStringLiteral("\n\n</subagent_result>\n");
}

}  // namespace

TaskTool::TaskTool(std::shared_ptr<AgentRegistry> registry, std::shared_ptr<AgentExecutor> executor,
                   std::shared_ptr<int> activeRuns, std::optional<QString> currentModelId)
    : currentModelId(std::move(currentModelId)),
      _registry(std::move(registry)),
      _executor(executor),
      _hasExecutor(executor != nullptr),
      _activeRuns(activeRuns ? std::move(activeRuns) : std::make_shared<int>(0)) {}

QString TaskTool::id() const { return QStringLiteral("task"); }

QList<VelmicAgent> TaskTool::_getAvailableSubagents() const {
    QList<VelmicAgent> subagents;
    for (const VelmicAgent& agent : _registry->getAllAgents())
        if (agent.mode == AgentMode::subagent && !agent.hidden) subagents.append(agent);
    return subagents;
}

QString TaskTool::description() const {
    QString text = QStringLiteral(
        "Launch a specialized subagent to handle a specific task.\n\n"
        "Use this tool when you need to delegate work to a specialized agent with specific "
        "capabilities.\n"
        "Each subagent is optimized for particular types of tasks and has access to specialized "
        "tools.\n\nAvailable subagents:\n");
    for (const VelmicAgent& agent : _getAvailableSubagents())
        text += QStringLiteral("\n- **") + agent.id + QStringLiteral("**: ") +
                firstSentence(agent.description) + QLatin1Char('\n');
    return text + QStringLiteral(
                      "\nUsage tips:\n"
                      "- Choose the subagent that best matches the task requirements\n"
                      "- Provide clear, specific instructions in the prompt\n"
                      "- The subagent will work autonomously and return results\n");
}

Json TaskTool::inputSchema() const {
    Json ids = Json::array();
    for (const VelmicAgent& agent : _getAvailableSubagents()) ids.push_back(agent.id);
    Json properties = Json::object();
    properties["subagent_type"] = {
        {"type", "string"}, {"description", "The type of subagent to launch"}, {"enum", ids}};
    properties["prompt"] = {{"type", "string"},
                            {"description",
                             "The task or prompt to send to the subagent. Be specific and "
                             "provide all necessary context."}};
    properties["model"] = {{"type", "string"},
                           {"description",
                            "Optional model override (e.g., \"sonnet\", \"haiku\"). If not "
                            "specified, uses the agent's default model."},
                           {"enum", {"sonnet", "haiku", "opus"}}};
    properties["resume"] = {{"type", "string"},
                            {"description",
                             "Optional agent ID to resume from a previous invocation. Provide "
                             "the agent ID to continue work."}};
    return {{"type", "object"},
            {"properties", std::move(properties)},
            {"required", {"subagent_type", "prompt"}}};
}

bool TaskTool::validateParameters(const Json& params) const {
    const std::optional<QString> type = json::optString(params, "subagent_type");
    const std::optional<QString> prompt = json::optString(params, "prompt");
    if (!type || type->isEmpty() || !prompt || prompt->isEmpty()) return false;
    const std::optional<VelmicAgent> agent = _registry->getAgent(*type);
    return agent && agent->mode == AgentMode::subagent;
}

QCoro::Task<ToolExecutionResult> TaskTool::execute(Json params, ToolContext context) {
    const QString type = json::optString(params, "subagent_type").value_or(QString());
    const QString prompt = json::optString(params, "prompt").value_or(QString());
    const std::optional<QString> resume = json::optString(params, "resume");
    std::optional<QString> model = json::optString(params, "model");
    if (!model) model = currentModelId;

    qCInfo(lcVelmoraTool).noquote() << kRule;
    qCInfo(lcVelmoraTool) << "🚀 Task Tool: Launching subagent";
    qCInfo(lcVelmoraTool).noquote() << QStringLiteral("  Type: ") + type;
    qCInfo(lcVelmoraTool).noquote()
        << QStringLiteral("  Model: ") + model.value_or(QStringLiteral("default"));
    qCInfo(lcVelmoraTool).noquote()
        << QStringLiteral("  CurrentModelId: ") + currentModelId.value_or(QStringLiteral("null"));
    qCInfo(lcVelmoraTool).noquote()
        << QStringLiteral("  Resume: ") + resume.value_or(QStringLiteral("none"));
    qCInfo(lcVelmoraTool).noquote()
        << QStringLiteral("  Prompt length: %1 chars").arg(prompt.size());
    qCInfo(lcVelmoraTool).noquote() << kRule;

    if (!validateParameters(params)) {
        co_return ToolExecutionResult::error(
            QStringLiteral("Invalid parameters. Check that subagent_type and prompt are provided."),
            QStringLiteral("Validation Error"));
    }
    const std::optional<VelmicAgent> agent = _registry->getAgent(type);
    if (!agent) {
        co_return ToolExecutionResult::error(
            QStringLiteral("Subagent \"") + type + QStringLiteral("\" not found in registry."),
            QStringLiteral("Agent Not Found"));
    }
    if (!_hasExecutor) {
        qCWarning(lcVelmoraTool) << "No AgentExecutor configured, returning mock result";
        co_return ToolExecutionResult::success(mockResult(*agent, prompt),
                                               QStringLiteral("Subagent (Mock): ") + agent->name);
    }
    if (*_activeRuns >= nestingLimit) {
        qCWarning(lcVelmoraTool).noquote()
            << QStringLiteral("Subagent nesting limit reached (%1)").arg(nestingLimit);
        co_return ToolExecutionResult::error(
            QStringLiteral("Subagent nesting limit reached (%1)").arg(nestingLimit),
            QStringLiteral("Execution Error"));
    }

    std::exception_ptr failure;
    try {
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        const std::shared_ptr<int> activeRuns = _activeRuns;
        ++*activeRuns;
        const auto release = qScopeGuard([activeRuns] { --*activeRuns; });
        AgentExecuteOptions options;
        options.model = model;
        options.cancel = context.cancel;
        const std::shared_ptr<AgentExecutor> executor = _executor.lock();
        if (!executor) throw framework::StateError(QStringLiteral("the agent executor is gone"));
        QCoro::Task<AgentResult> run = executor->execute(*agent, prompt, std::move(options));
        const AgentResult result = co_await std::move(run);
        const qint64 seconds = (QDateTime::currentMSecsSinceEpoch() - start) / 1000;
        qCInfo(lcVelmoraTool) << "✅ Subagent completed";
        qCInfo(lcVelmoraTool).noquote()
            << QStringLiteral("  Success: ") + (result.success() ? "true" : "false");
        qCInfo(lcVelmoraTool).noquote() << QStringLiteral("  Duration: %1s").arg(seconds);
        qCInfo(lcVelmoraTool).noquote()
            << QStringLiteral("  Output length: %1 chars")
                   .arg(result.content() ? result.content()->size() : 0);
        qCInfo(lcVelmoraTool).noquote() << kRule;
        if (!result.success()) {
            co_return ToolExecutionResult::error(
                result.error().value_or(QStringLiteral("Unknown error")),
                QStringLiteral("Subagent Failed: ") + agent->name);
        }
        co_return ToolExecutionResult::success(formatResult(*agent, result, seconds),
                                               QStringLiteral("Subagent: ") + agent->name);
    } catch (...) {
        failure = std::current_exception();
    }
    const QString text = framework::errorText(failure);
    qCCritical(lcVelmoraTool).noquote() << QStringLiteral("❌ Subagent execution failed: ") + text;
    co_return ToolExecutionResult::error(QStringLiteral("Failed to execute subagent: ") + text,
                                         QStringLiteral("Execution Error"));
}

}  // namespace velmora
