#include "velmora/core/agent/agent_executor.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <stdexcept>

#include "framework/core/errors.h"
#include "framework/core/json/json_text_form.h"
#include "framework/platform/service_locator.h"
#include "velmora/core/agent/agent_execution_observer.h"
#include "velmora/core/agent/agent_logging.h"
#include "velmora/core/agent/agent_system_prompt.h"
#include "velmora/core/agent/agent_tools.h"
#include "velmora/core/agent/tool_round.h"
#include "velmora/core/eventbus/event_streams.h"
#include "velmora/core/output/output_contract.h"
#include "velmora/core/output/output_envelope.h"
#include "velmora/core/output/structured_output_parser.h"
#include "velmora/core/output/structured_output_validator.h"
#include "velmora/core/provider/manager/provider_catalog.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/provider/models/message.h"
#include "velmora/core/provider/models/provider_hosts.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/tool/tool_definition.h"
#include "velmora/records/tool_call_record.h"

namespace velmora {

using framework::Json;

namespace {

const QString kFallbackProviderId = QStringLiteral("volcengine");
const QString kNoOutput = QStringLiteral("(no output)");
const QString kCancelled = QStringLiteral("Agent run cancelled");

// Thrown where a run notices its cancellation; the failure handler words it.
class RunCancelled : public std::runtime_error {
public:
    RunCancelled() : std::runtime_error("Agent run cancelled") {}
};

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ProviderException& e) {
        return e.textForm();
    } catch (...) {
        return framework::errorText(failure);
    }
}

Json textList(const QList<QString>& texts) {
    Json list = Json::array();
    for (const QString& text : texts) list.push_back(text);
    return list;
}

}  // namespace

struct AgentExecutor::RunState {
    VelmicAgent agent;
    AgentExecuteOptions options;
    QString executionId;
    QList<Message> conversation;
    QSet<QString> offeredTools;
    QList<ToolCallRecord> records;

    void observe(AgentObservationPoint point, QString toolCallId = {},
                 std::optional<QString> detail = std::nullopt) const {
        if (!options.observer) return;
        options.observer->observe(AgentExecutionObservation{
            point, QDateTime::currentDateTime(), std::move(toolCallId), std::move(detail)});
    }
    void progress(const QString& text) const {
        if (options.onProgress) options.onProgress(text);
    }
    void throwIfCancelled() const {
        if (options.cancel.isCancelled()) throw RunCancelled();
    }
    void answerTool(const QString& toolCallId, const QString& text) {
        Message message;
        message.role = MessageRole::tool;
        message.content.append(ToolResultContent{toolCallId, Json(text), std::nullopt});
        conversation.append(std::move(message));
    }
};

AgentExecutor::AgentExecutor(std::shared_ptr<ProviderManager> providerManager,
                             std::shared_ptr<AgentTools> toolManager)
    : _providerManager(std::move(providerManager)), _toolManager(std::move(toolManager)) {}

bool AgentExecutor::_isShortModelName(const QString& model) {
    static const QSet<QString> names = {QStringLiteral("sonnet"), QStringLiteral("opus"),
                                        QStringLiteral("haiku"), QStringLiteral("default")};
    return names.contains(model.toLower());
}

std::pair<QString, QString> AgentExecutor::resolveModel(const std::optional<QString>& model) const {
    // An agent without a model of its own runs on the current model, like a short name.
    if (!model || _isShortModelName(*model)) {
        const QString fallback =
            kFallbackProviderId + QLatin1Char('/') + ProviderHosts::defaultModelId();
        std::shared_ptr<ProviderCatalog> store;
        try {
            store = framework::getIt().get<ProviderCatalog>();
        } catch (const std::exception&) {
            qCWarning(lcVelmoraAgent).noquote()
                << QStringLiteral("Failed to get ProviderStore, using default: ") + fallback;
            return {kFallbackProviderId, ProviderHosts::defaultModelId()};
        }
        if (const std::optional<Model>& current = store->currentModel()) {
            qCInfo(lcVelmoraAgent).noquote()
                << QStringLiteral("Using current model from ProviderStore: ") +
                       current->providerID + QLatin1Char('/') + current->id;
            return {current->providerID, current->id};
        }
        qCWarning(lcVelmoraAgent).noquote()
            << QStringLiteral("No current model in ProviderStore, using default: ") + fallback;
        return {kFallbackProviderId, ProviderHosts::defaultModelId()};
    }
    const qsizetype slash = model->indexOf(QLatin1Char('/'));
    if (slash < 0) return {kFallbackProviderId, *model};
    return {model->left(slash), model->mid(slash + 1)};
}

Json AgentExecutor::toolDefinitions(const VelmicAgent& agent) const {
    Json definitions = Json::array();
    for (const std::shared_ptr<ToolDefinition>& tool : _toolManager->getToolsForAgent(&agent))
        definitions.push_back(tool->toOpenAIFunction());
    return definitions;
}

Json AgentExecutor::_parseStructuredOutput(const QString& text,
                                           const VelmicScenarioOutputContract& contract) {
    const StructuredOutputParseResult parsed = StructuredOutputParser::parse(text, contract.strict);
    const Json schemaId = framework::json::orNull(contract.schemaId);
    const Json eventName = framework::json::orNull(contract.eventName);
    auto failed = [&](const QList<QString>& errors, const QList<QString>& warnings, bool withData) {
        Json out = Json::object();
        out["status"] = "validation_failed";
        out["rawText"] = text;
        out["normalizedText"] = parsed.normalizedText;
        if (withData) out["parsedData"] = parsed.parsedData.value_or(Json());
        out["errors"] = textList(errors);
        out["warnings"] = textList(warnings);
        out["schemaId"] = schemaId;
        out["eventName"] = eventName;
        return out;
    };
    if (!parsed.parsedSuccessfully || !parsed.parsedData)
        return failed(parsed.errors, parsed.warnings, false);
    const Json& data = *parsed.parsedData;
    const StructuredOutputValidationResult validation =
        StructuredOutputValidator::validate(data, contract.jsonSchema);
    if (!validation.validatedSuccessfully) return failed(validation.errors, parsed.warnings, true);

    QList<QString> warnings = parsed.warnings;
    std::optional<OutputEnvelope> envelope;
    if (data.is_object() && data.contains("blocks")) {
        const OutputEnvelopeParseResult parsedEnvelope = OutputEnvelopeParser::parse(data);
        warnings += parsedEnvelope.blockParseWarnings;
        if (!parsedEnvelope.envelopeParsedSuccessfully)
            return failed(parsedEnvelope.errors, warnings, true);
        envelope = parsedEnvelope.envelope;
    }
    Json out = Json::object();
    out["status"] = "completed";
    out["rawText"] = text;
    out["normalizedText"] = parsed.normalizedText;
    out["parsedData"] = data;
    if (envelope) out["envelope"] = envelope->toJson();
    out["warnings"] = textList(warnings);
    out["schemaId"] = schemaId;
    out["eventName"] = eventName;
    out["renderPolicy"] = scenarioRenderPolicyName(contract.renderPolicy);
    out["displayContent"] = framework::json::dump(envelope ? envelope->toJson() : data);
    return out;
}

QCoro::Task<> AgentExecutor::executeToolCall(RunState& run, QString name, QString toolCallId,
                                             Json arguments) {
    EventStreamManager& events = EventStreamManager::instance();
    run.progress(QStringLiteral("正在调用工具：") + name);
    qCInfo(lcVelmoraAgent).noquote() << QStringLiteral("  🔨 Executing tool: ") + name;
    events.tool.emitBefore(arguments, name, toolCallId);
    run.observe(AgentObservationPoint::tool, toolCallId);

    auto refuse = [&](const QString& text) {
        events.tool.emitError(text, name, toolCallId);
        run.observe(AgentObservationPoint::tool, toolCallId, text);
        run.records.append(failedToolCallRecord(toolCallId, name, arguments, text));
        run.answerTool(toolCallId, QStringLiteral("Error: ") + text);
    };
    if (const std::optional<QString> refusal = unofferedToolRefusal(run.offeredTools, name)) {
        qCWarning(lcVelmoraAgent).noquote()
            << QStringLiteral("  ❌ Tool ") + name + QStringLiteral(" failed: ") + *refusal;
        refuse(*refusal);
        co_return;
    }

    ToolContext context;
    context.sessionId = QStringLiteral("subagent_") + run.agent.id;
    context.messageId =
        QStringLiteral("msg_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    context.agent = run.agent.id;
    context.toolName = name;
    Json extra = _toolManager->callContextMap();
    extra["executionId"] = run.executionId;
    context.extra = std::move(extra);
    context.vfsContext = run.options.vfsContext;

    std::optional<ToolExecutionResult> result;
    std::exception_ptr failure;
    try {
        // The manager may be re-registered meanwhile; the call keeps it alive.
        const std::shared_ptr<AgentTools> manager = _toolManager;
        QCoro::Task<ToolExecutionResult> call = manager->executeTool(name, arguments, context);
        result = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString text = framework::errorText(failure);
        qCCritical(lcVelmoraAgent).noquote()
            << QStringLiteral("  ❌ Tool ") + name + QStringLiteral(" failed: ") + text;
        refuse(text);
        co_return;
    }
    qCInfo(lcVelmoraAgent).noquote()
        << QStringLiteral("  ✅ Tool ") + name + QStringLiteral(" completed");
    const bool failed = result->isError();
    events.tool.emitAfter(ToolEventExecutionResult{!failed}, name, toolCallId);
    run.observe(AgentObservationPoint::tool, toolCallId,
                failed ? std::optional<QString>(result->output()) : std::nullopt);
    run.records.append(returnedToolCallRecord(toolCallId, name, arguments, *result));
    run.answerTool(toolCallId, result->output());
}

QCoro::Task<AgentResult> AgentExecutor::execute(VelmicAgent agent, QString input,
                                                AgentExecuteOptions options) {
    QElapsedTimer stopwatch;
    stopwatch.start();
    auto elapsed = [&stopwatch] {
        return std::chrono::microseconds(stopwatch.nsecsElapsed() / 1000);
    };
    const QString traceId = options.traceId.value_or(newUuid());
    RunState run{agent, options, newUuid(), {}, {}, {}};
    const std::shared_ptr<AgentTools> toolManager = _toolManager;
    toolManager->beginExecution(run.executionId);
    const auto cleanUp = qScopeGuard([toolManager, executionId = run.executionId] {
        toolManager->endExecution(executionId);
        toolManager->updateActiveAgent(std::nullopt);
    });
    // Declared after the clean-up so that it goes first: the run's waiting tools stop with it.
    const framework::CancelToken::Subscription stopTools =
        options.cancel.subscribe([toolManager, executionId = run.executionId] {
            toolManager->cancelExecution(executionId);
        });

    EventStreamManager& events = EventStreamManager::instance();
    qCInfo(lcVelmoraAgent).noquote() << QStringLiteral("Executing agent: ") + agent.name +
                                            QStringLiteral(" (traceId: ") + traceId +
                                            QLatin1Char(')');
    events.agent.emitStart(agent.id, agent.name, input, traceId);
    run.observe(AgentObservationPoint::start, {}, input);
    toolManager->updateActiveAgent(agent.id);

    std::exception_ptr failure;
    try {
        const auto [providerId, modelId] =
            resolveModel(options.model ? options.model : agent.model);
        run.conversation.append(Message::text(input));
        const Json definitions = toolDefinitions(agent);
        const QStringList offered = offeredToolNames(definitions);
        run.offeredTools = QSet<QString>(offered.cbegin(), offered.cend());
        const std::optional<VelmicScenarioOutputContract> contract =
            resolveOutputContract(agent.outputContract, std::nullopt, options.outputContract);
        int iteration = 0;
        std::optional<QString> finalText;
        bool answered = false;
        bool noMessage = false;

        while (iteration < iterationLimit) {
            run.throwIfCancelled();
            ++iteration;
            run.progress(QStringLiteral("正在检索患者资料（第 %1/%2 轮）…")
                             .arg(iteration)
                             .arg(iterationLimit));
            qCInfo(lcVelmoraAgent).noquote()
                << QStringLiteral("🔄 Agent iteration %1/%2").arg(iteration).arg(iterationLimit);
            AgentStepEvent step;
            step.agentId = agent.id;
            step.step = QStringLiteral("iteration");
            step.progress = iteration * 100 / iterationLimit;
            VelmicBus::instance().emit(std::move(step));
            run.observe(AgentObservationPoint::iteration);

            const std::optional<QString> systemPrompt = buildAgentSystemPrompt(agent, contract);
            Json requestOptions = Json::object();
            requestOptions["timeout"] = requestTimeoutMs;
            requestOptions["traceId"] = traceId;
            if (providerId.toLower() != QLatin1String("anthropic") && contract) {
                if (std::optional<Json> format = toResponseFormat(*contract, agent.id))
                    requestOptions["response_format"] = std::move(*format);
            }
            if (!definitions.empty()) requestOptions["tools"] = definitions;
            if (options.maxTokens) requestOptions["max_tokens"] = *options.maxTokens;
            if (agent.temperature) requestOptions["temperature"] = *agent.temperature;

            QList<Message> messages;
            if (systemPrompt) messages.append(Message::system(*systemPrompt));
            messages += run.conversation;
            const std::shared_ptr<ProviderManager> provider = _providerManager;
            QCoro::Task<ChatCompletionResponse> call =
                provider->chatCompletions(std::move(messages), modelId, std::move(requestOptions),
                                          providerId, options.cancel);
            const ChatCompletionResponse response = co_await std::move(call);

            if (response.messages.isEmpty()) {
                qCWarning(lcVelmoraAgent) << "No assistant message in response";
                noMessage = true;
                break;
            }
            const Message& message = response.messages.first();
            run.conversation.append(message);
            QList<ToolCallContent> calls;
            for (const ContentPart& part : message.content) {
                if (const auto* toolCall = std::get_if<ToolCallContent>(&part))
                    calls.append(*toolCall);
            }
            if (calls.isEmpty()) {
                finalText = message.text();
                answered = true;
                qCInfo(lcVelmoraAgent) << "✅ Agent completed without tool calls";
                break;
            }
            qCInfo(lcVelmoraAgent).noquote()
                << QStringLiteral("🔧 Agent requested %1 tool call(s)").arg(calls.size());
            for (const ToolCallContent& toolCall : calls) {
                run.throwIfCancelled();
                QCoro::Task<> execution =
                    executeToolCall(run, toolCall.name, toolCall.id, toolCall.arguments);
                co_await std::move(execution);
            }
        }

        if (!finalText && !answered) {
            for (auto it = run.conversation.crbegin(); it != run.conversation.crend(); ++it) {
                if (it->role == MessageRole::assistant) {
                    finalText = it->text();
                    break;
                }
            }
        }
        const std::chrono::microseconds executionTime = elapsed();
        const bool jsonContract = contract && contract->format == ScenarioOutputFormat::json;
        std::optional<Json> structured;
        if (jsonContract && finalText) structured = _parseStructuredOutput(*finalText, *contract);

        std::optional<QString> error;
        if (noMessage) {
            error = QStringLiteral("No assistant message in response");
        } else if (!answered) {
            error = QStringLiteral("Agent stopped after %1 iterations without a final answer")
                        .arg(iterationLimit);
        } else if (structured && (*structured)["status"] != "completed") {
            QStringList errors;
            for (const Json& text : (*structured)["errors"])
                errors.append(framework::json::utf8Text(text.get<std::string>()));
            error = QStringLiteral("Structured output validation failed: ") +
                    errors.join(QStringLiteral("; "));
        } else if (jsonContract && !finalText) {
            error = QStringLiteral("Structured output validation failed: no final answer");
        }
        const bool success = !error;
        QString output = finalText.value_or(kNoOutput);
        if (structured && structured->contains("displayContent"))
            output = framework::json::textForm((*structured)["displayContent"]);

        AgentResult result(agent.id, agent.name, success, executionTime, output, error, structured);
        Json metadata = Json::object();
        metadata["duration"] = executionTime.count() / 1000;
        metadata["iterations"] = iteration;
        metadata["tool_calls"] = run.records.size();
        if (structured) metadata["structuredOutput"] = *structured;
        events.agent.emitComplete(agent.id, agent.name,
                                  AgentResultData{success, output, std::move(metadata)});
        run.observe(AgentObservationPoint::end, {}, error);
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }

    const std::chrono::microseconds executionTime = elapsed();
    const QString text = options.cancel.isCancelled() ? kCancelled : failureText(failure);
    qCCritical(lcVelmoraAgent).noquote()
        << QStringLiteral("Agent execution failed: ") + agent.name + QStringLiteral(": ") + text;
    AgentResult result(agent.id, agent.name, false, executionTime, std::nullopt, text);
    events.agent.emitError(agent.id, text);
    run.observe(AgentObservationPoint::end, {}, text);
    co_return result;
}

}  // namespace velmora
