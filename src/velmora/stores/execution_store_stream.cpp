// The stream and tool steps of ExecutionStore.
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <limits>
#include <optional>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"
#include "velmora/core/agent/tool_round.h"
#include "velmora/core/eventbus/event_streams.h"
#include "velmora/core/murn/nudge_engine.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/tool/tool_context.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/records/tool_call_record.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/execution_store.h"
#include "velmora/stores/execution_store_guard.h"
#include "velmora/stores/store_logging.h"
#include "velmora/stores/workspace_store.h"

namespace velmora {

using framework::Json;

namespace {

const QString kStreamRule = QString(40, QLatin1Char('='));

QDateTime localNow() { return framework::Clock::now().toLocalTime(); }

void ensureAlive(const std::weak_ptr<TurnLifetime>& alive) {
    const auto lifetime = alive.lock();
    if (!lifetime || lifetime->isOver()) throw ExecutionStoreGone{};
}

// A token count of a usage chunk, taken as an integer; a number no int holds (1e10, 2^40) is
// none, so the count shown keeps its last value instead of a wrapped one.
std::optional<int> tokenCount(const Json& usage, const char* key) {
    const auto it = usage.find(key);
    if (it == usage.end() || !it->is_number()) return std::nullopt;
    qint64 count = 0;
    try {
        count = framework::json::toInt(*it, key);
    } catch (const framework::JsonTypeError&) {
        return std::nullopt;
    }
    if (count < std::numeric_limits<int>::min() || count > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(count);
}

std::optional<QString> textOf(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<QString>();
}

ChatMessage toolMessage(ChatStore& chat, const QString& content, const QString& callId) {
    ChatMessage message;
    message.id = chat._generateId();
    message.role = QStringLiteral("tool");
    message.content = content;
    message.timestamp = localNow();
    message.toolCallId = callId;
    return message;
}

const QSet<QString>& refreshingTools() {
    static const QSet<QString> tools{QStringLiteral("write_file"), QStringLiteral("create_file"),
                                     QStringLiteral("edit_file"), QStringLiteral("multiedit")};
    return tools;
}

QString skillMessage(const QString& output) {
    if (!output.contains(QStringLiteral("<skill_content name=")))
        return QStringLiteral("✅ ") + output;
    static const QRegularExpression name(QStringLiteral("<skill_content name=\"([^\"]+)\""));
    const auto match = name.match(output);
    const QString skill = match.hasMatch() ? match.captured(1) : QStringLiteral("Unknown Skill");
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("🎯 Formatted skill message: ") + skill;
    return QStringLiteral("🎯 ") + skill;
}

}  // namespace

QCoro::Task<bool> ExecutionStore::_processStreamWithBuffer(Iteration iteration,
                                                           QCoro::AsyncGenerator<Json> stream) {
    const std::weak_ptr<TurnLifetime> alive = _alive;
    const QString& placeholderId = iteration.placeholderId;
    qCInfo(lcVelmoraStore).noquote() << kStreamRule;
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("🌊 Starting to process stream...");
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Assistant message ID: ") + placeholderId;
    qCInfo(lcVelmoraStore).noquote() << kStreamRule;
    const QDateTime startTime = localNow();
    int bufferedFragments = 0;
    QMap<int, AccumulatedToolCall> calls;
    int inputCount = 0;
    int outputCount = 0;
    bool toolCallStarted = false;
    std::optional<QString> finishReason;
    qint64 chunkCount = 0;
    const auto cancelled = [&] {
        return _stopRequested || _activeGeneration != iteration.generation;
    };

    std::exception_ptr failure;
    try {
        auto it = co_await stream.begin();
        ensureAlive(alive);
        while (it != stream.end()) {
            if (cancelled()) {
                qCInfo(lcVelmoraStore).noquote()
                    << QStringLiteral("🛑 Generation cancelled, stopping stream processing");
                co_return false;
            }
            const Json& chunk = *it;
            ++chunkCount;
            if (chunk.is_object()) {
                const auto usage = chunk.find("usage");
                if (usage != chunk.end() && usage->is_object()) {
                    inputCount = tokenCount(*usage, "prompt_tokens").value_or(inputCount);
                    outputCount = tokenCount(*usage, "completion_tokens").value_or(outputCount);
                    setTokens(inputCount, outputCount);
                }
                const auto choices = chunk.find("choices");
                if (choices != chunk.end() && choices->is_array() && !choices->empty()) {
                    const Json& choice = choices->front();
                    const Json delta =
                        choice.is_object() ? choice.value("delta", Json::object()) : Json::object();
                    if (const auto reasoning = textOf(delta, "reasoning_content");
                        reasoning && !reasoning->isEmpty()) {
                        setLatestDelta(*reasoning);
                        _currentStreamingReasoning.append(*reasoning);
                        Q_EMIT currentStreamingReasoningChanged();
                        Q_EMIT streamingDeltaAppended(*reasoning);
                        _chatStore->appendStreamingDelta(placeholderId, QString(), *reasoning,
                                                         true);
                    }
                    if (const auto content = textOf(delta, "content");
                        content && !content->isEmpty()) {
                        setLatestDelta(*content);
                        ++bufferedFragments;
                        _currentStreamingResponse.append(*content);
                        Q_EMIT currentStreamingResponseChanged();
                        Q_EMIT streamingDeltaAppended(*content);
                        _chatStore->appendStreamingDelta(placeholderId, *content, QString(), false);
                        // The placeholder already holds every fragment: the periodic flush of
                        // the buffer has nothing left to write.
                        if (bufferedFragments >= 10) bufferedFragments = 0;
                    }
                    const auto toolCalls =
                        delta.is_object() ? delta.find("tool_calls") : delta.end();
                    if (delta.is_object() && toolCalls != delta.end() && toolCalls->is_array()) {
                        for (const Json& entry : *toolCalls) {
                            if (!entry.is_object()) continue;
                            const int index = entry.value("index", Json(0)).is_number_integer()
                                                  ? entry["index"].get<int>()
                                                  : 0;
                            const auto function = entry.find("function");
                            if (function == entry.end() || !function->is_object()) continue;
                            const auto name = textOf(*function, "name");
                            std::optional<QString> id = textOf(entry, "id");
                            if (id) *id = id->trimmed();
                            if (id && id->isEmpty()) id.reset();
                            AccumulatedToolCall& call = calls[index];
                            if (id && !call.id) {
                                call.id = id;
                                qCDebug(lcVelmoraStore).noquote()
                                    << QStringLiteral("📋 Tool call #%1 ID: ").arg(index) + *id;
                            }
                            if (name && !name->isEmpty()) {
                                call.name = name;
                                toolCallStarted = true;
                                qCInfo(lcVelmoraStore).noquote() << kStreamRule;
                                qCInfo(lcVelmoraStore).noquote()
                                    << QStringLiteral("🔧 Tool call #%1 started").arg(index);
                                qCInfo(lcVelmoraStore).noquote()
                                    << QStringLiteral("Tool name: ") + *name;
                                qCInfo(lcVelmoraStore).noquote()
                                    << QStringLiteral("Tool call ID: ") +
                                           call.id.value_or(QString());
                                qCInfo(lcVelmoraStore).noquote() << kStreamRule;
                            }
                            // Arguments are no answer text: the status line's preview
                            // keeps the last text the user can read.
                            const auto arguments = function->find("arguments");
                            if (arguments != function->end() && arguments->is_string())
                                call.argumentsBuffer.append(arguments->get<QString>());
                        }
                    }
                    if (choice.is_object() && choice.contains("finish_reason") &&
                        choice["finish_reason"].is_string()) {
                        finishReason = choice["finish_reason"].get<QString>();
                        break;
                    }
                }
            }
            co_await ++it;
            ensureAlive(alive);
        }
    } catch (const ExecutionStoreGone&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ensureAlive(alive);
        // A stop aborts the request: the stream's failure is the stop's, not the turn's.
        if (cancelled()) {
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("🛑 Generation cancelled, stopping stream processing");
            co_return false;
        }
        std::rethrow_exception(failure);
    }
    if (cancelled()) {
        qCInfo(lcVelmoraStore).noquote()
            << QStringLiteral("🛑 Generation cancelled, stopping stream processing");
        co_return false;
    }

    bool namedCalls = false;
    for (const AccumulatedToolCall& call : calls) namedCalls = namedCalls || call.name.has_value();
    // An empty body, a proxy's page or events that decode to nothing: an empty answer would end
    // the turn in silence, so the turn fails instead.
    if (!namedCalls && _currentStreamingResponse.trimmed().isEmpty() &&
        _currentStreamingReasoning.trimmed().isEmpty()) {
        const QString reason = finishReason.value_or(QStringLiteral("none"));
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("⚠️  The stream gave no answer: %1 chunks, finish reason %2")
                   .arg(chunkCount)
                   .arg(reason.left(40));
        throw ProviderException(
            QStringLiteral("The model's stream ended without an answer (%1 chunks, finish reason "
                           "%2)")
                .arg(chunkCount)
                .arg(reason.left(40)));
    }
    if (!finishReason && !namedCalls) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("⚠️  Stream ended without finish_reason!");
        auto finish = _finishAnswer(iteration, startTime, inputCount, outputCount);
        auto finishStep = whileAlive(alive, std::move(finish));
        co_return co_await finishStep;
    }
    qCInfo(lcVelmoraStore).noquote() << kStreamRule;
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("🏁 Stream finished with reason: ") +
                                            finishReason.value_or(QStringLiteral("none"));
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("Tool call started: ") +
               (toolCallStarted ? QStringLiteral("true") : QStringLiteral("false"));
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("Accumulated tool calls: %1").arg(calls.size());
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Current streaming response length: %1")
                                            .arg(_currentStreamingResponse.size());
    qCInfo(lcVelmoraStore).noquote() << kStreamRule;
    if (!toolCallStarted || calls.isEmpty()) {
        auto finish = _finishAnswer(iteration, startTime, inputCount, outputCount);
        auto finishStep = whileAlive(alive, std::move(finish));
        co_return co_await finishStep;
    }
    auto phase = _runToolPhase(iteration, std::move(calls), startTime);
    auto phaseStep = whileAlive(alive, std::move(phase));
    const PhaseOutcome outcome = co_await phaseStep;
    if (outcome == PhaseOutcome::continueLoop) co_return true;
    if (outcome == PhaseOutcome::ended) co_return false;
    auto finish = _finishAnswer(iteration, startTime, inputCount, outputCount);
    auto finishStep = whileAlive(alive, std::move(finish));
    co_return co_await finishStep;
}

void ExecutionStore::_recordToolFailure(const QString& id, const QString& name,
                                        const QString& rawArguments, const QString& text) {
    const ChatMessage message = toolMessage(*_chatStore, text, id);
    ToolCallRecord record =
        failedToolCallRecord(id, name.isEmpty() ? QStringLiteral("unknown") : name,
                             Json{{"raw_arguments", rawArguments}}, text);
    record.messageId = message.id;
    _chatStore->addToolCallRecord(record);
    _chatStore->addMessage(message);
}

QCoro::Task<ExecutionStore::PhaseOutcome> ExecutionStore::_runToolPhase(
    const Iteration& iteration, QMap<int, AccumulatedToolCall> calls, QDateTime startTime) {
    const std::weak_ptr<TurnLifetime> alive = _alive;
    bool anyContinued = false;
    bool anyFailed = false;
    std::optional<_StructuredOutputOutcome> structured;
    for (auto entry = calls.cbegin(); entry != calls.cend(); ++entry) {
        const int index = entry.key();
        const AccumulatedToolCall& call = entry.value();
        if (!call.name) continue;
        const QString name = *call.name;
        // Tools without parameters may stream no arguments at all.
        const QString arguments =
            call.argumentsBuffer.isEmpty() ? QStringLiteral("{}") : call.argumentsBuffer;
        qCInfo(lcVelmoraStore).noquote() << QStringLiteral("🔨 Executing tool #%1").arg(index);
        qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Tool: ") + name;
        qCInfo(lcVelmoraStore).noquote()
            << QStringLiteral("Tool call ID: ") + call.id.value_or(QString());
        // Arguments can carry file contents and credentials typed into a command: length only.
        qCInfo(lcVelmoraStore).noquote()
            << QStringLiteral("Arguments: %1 characters").arg(arguments.size());

        Json parsed;
        const QString parseError = framework::json::parseError(arguments.toUtf8());
        if (!parseError.isEmpty()) {
            const int length = arguments.size();
            // Like the arguments themselves, the parser's message quotes their text: the
            // length is all a log line tells.
            qCWarning(lcVelmoraStore).noquote() << QStringLiteral(
                "❌ Tool arguments JSON is incomplete (stream may have been truncated)");
            qCWarning(lcVelmoraStore).noquote()
                << QStringLiteral("Arguments length: %1 characters").arg(length);
            const QString id =
                call.id.value_or(QStringLiteral("incomplete_%1").arg(framework::Clock::nowMs()));
            const QString text =
                QStringLiteral(
                    "Tool call arguments are incomplete or invalid JSON at character %1. "
                    "The previous tool call was not executed. Please regenerate one "
                    "complete %2 call from the beginning; do not append a fragment, and "
                    "keep clinicalData concise.")
                    .arg(length)
                    .arg(name);
            const QString note =
                (QStringLiteral("上一次 ") + name +
                 QStringLiteral(
                     " 工具调用的 JSON 在流式输出中被截断或格式非法，未执行。请从头重新调用该工具，"
                     "只输出一份完整、可解析的 JSON；严格控制长度，不要续写上一次残片。"))
                    .trimmed();
            if (!note.isEmpty()) _chatStore->pendingRecoveryNote = note;
            _recordToolFailure(id, name, arguments, text);
            if (call.id) {
                _chatStore->finalizeAssistantMessageWithToolCall(
                    iteration.placeholderId, *call.id, name, arguments, _currentStreamingReasoning);
            }
            anyContinued = true;
            continue;
        }
        parsed = framework::json::parse(arguments);

        std::exception_ptr failure;
        try {
            if (!parsed.is_object()) {
                throw framework::StateError(
                    QStringLiteral("Tool arguments must be a JSON object, got: ") +
                    arguments.left(100));
            }
            if (const std::optional<QString> refusal =
                    unofferedToolRefusal(iteration.offeredTools, name)) {
                // The model hears why and goes on.
                const QString id = call.id.value_or(_chatStore->_generateId());
                _chatStore->finalizeAssistantMessageWithToolCall(
                    iteration.placeholderId, id, name, arguments, _currentStreamingReasoning);
                qCWarning(lcVelmoraStore).noquote() << *refusal;
                _recordToolFailure(id, name, arguments, *refusal);
                anyContinued = true;
                continue;
            }
            if (name == QStringLiteral("submit_envelope") && iteration.contract) {
                const QString raw = QString::fromStdString(parsed.dump());
                auto resolve = _resolveStructuredOutput(iteration, raw, startTime);
                auto resolveStep = whileAlive(alive, std::move(resolve));
                structured = co_await resolveStep;
                continue;
            }
            // A call that came without an id gets one here, so the answer holding the call and
            // the tool message of its result pair up in the history sent back.
            const QString callId = call.id.value_or(_chatStore->_generateId());
            _chatStore->finalizeAssistantMessageWithToolCall(iteration.placeholderId, callId, name,
                                                             arguments, _currentStreamingReasoning);
            auto execute =
                _executeTool(iteration.placeholderId, iteration.executionId, callId, parsed, name);
            auto executeStep = whileAlive(alive, std::move(execute));
            const _ToolConversationContinuation continuation = co_await executeStep;
            if (continuation == _ToolConversationContinuation::continueConversation)
                anyContinued = true;
            if (continuation == _ToolConversationContinuation::failed) anyFailed = true;
        } catch (const ExecutionStoreGone&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            const QString error = framework::errorText(failure);
            qCCritical(lcVelmoraStore).noquote()
                << QStringLiteral("❌ Failed to execute tool #%1: ").arg(index) + error;
            const QString id =
                call.id.value_or(QStringLiteral("error_%1").arg(framework::Clock::nowMs()));
            _recordToolFailure(id, name, arguments,
                               QStringLiteral("Error executing tool: ") + error);
            anyFailed = true;
        }
    }

    const bool own = owns(iteration.generation);
    if (structured) {
        _chatStore->finalizeAssistantMessage(iteration.placeholderId, structured->text,
                                             _currentStreamingReasoning,
                                             Json{{"structuredOutput", structured->record}});
        if (own) {
            setStreamingTexts(QString(), QString());
            setTyping(false);
        }
        co_return PhaseOutcome::ended;
    }
    if (anyFailed) {
        if (own) {
            setStreamingTexts(QString(), QString());
            setTyping(false);
        }
        setError(QStringLiteral("工具执行失败，已停止自动续跑。请修正输入后重试。"));
        co_return PhaseOutcome::ended;
    }
    if (anyContinued) {
        qCInfo(lcVelmoraStore).noquote()
            << QStringLiteral("✅ Tool(s) executed, returning true to continue conversation");
        if (own) setStreamingTexts(QString(), QString());
        co_return PhaseOutcome::continueLoop;
    }
    co_return PhaseOutcome::finalAnswer;
}

QCoro::Task<bool> ExecutionStore::_finishAnswer(const Iteration& iteration, QDateTime startTime,
                                                int inputTokens, int outputTokens) {
    const std::weak_ptr<TurnLifetime> alive = _alive;
    const QString candidate =
        _structuredOutputCandidate(_currentStreamingResponse, _currentStreamingReasoning);
    const QString reasoning = _currentStreamingReasoning;
    auto resolve = _resolveStructuredOutput(iteration, candidate, startTime);
    auto resolveStep = whileAlive(alive, std::move(resolve));
    const std::optional<_StructuredOutputOutcome> outcome = co_await resolveStep;
    const QString finalText = outcome ? outcome->text : candidate;
    _chatStore->finalizeAssistantMessage(
        iteration.placeholderId, finalText, reasoning,
        outcome ? std::optional<Json>(Json{{"structuredOutput", outcome->record}}) : std::nullopt);
    if (!owns(iteration.generation)) co_return false;
    if (_activeAssistantMessageId == iteration.placeholderId) _activeAssistantMessageId.reset();
    setStreamingTexts(QString(), QString());
    setTyping(false);
    Json metadata{{"model", iteration.modelId},
                  {"provider", iteration.providerId},
                  {"input_tokens", inputTokens},
                  {"output_tokens", outputTokens}};
    if (outcome) metadata["structuredOutput"] = outcome->record;
    EventStreamManager::instance().message.emitReceive(finalText, iteration.placeholderId, metadata,
                                                       startTime);
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("✅ Message finalized, isTyping = false, returning false");
    co_return false;
}

QCoro::Task<_ToolConversationContinuation> ExecutionStore::_executeTool(
    QString placeholderId, QString executionId, std::optional<QString> callId, Json arguments,
    QString name) {
    const std::weak_ptr<TurnLifetime> alive = _alive;
    qCInfo(lcVelmoraStore).noquote() << kStreamRule;
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("🔨 Executing tool: ") + name;
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Input: %1 characters")
                                            .arg(QString::fromStdString(arguments.dump()).size());
    qCInfo(lcVelmoraStore).noquote() << kStreamRule;
    const QString toolCallId =
        callId && !callId->trimmed().isEmpty() ? *callId : _chatStore->_generateId();
    ToolEventStream& events = EventStreamManager::instance().tool;
    std::exception_ptr failure;
    try {
        events.emitBefore(arguments, name);
        ToolContext context;
        context.sessionId = QStringLiteral("session-%1").arg(framework::Clock::nowMs());
        context.messageId = placeholderId;
        const auto agent = _agentStore->effectiveAgent();
        context.agent = agent ? agent->id : QStringLiteral("chat");
        context.toolName = name;
        const auto resolution = _agentStore->effectiveScenarioResolution();
        context.extra = resolution ? resolution->toContextMap() : Json::object();
        context.extra["executionId"] = executionId;
        for (const ChatMessage& message : _chatStore->messages())
            context.messages.append(ToolContextMessage{message.role, message.content});
        std::shared_ptr<ToolManager> tools = _toolManager;
        ToolExecutorWithDoomLoopDetection::Run run =
            [tools, name, arguments, context]() -> QCoro::Task<std::optional<ToolExecutionResult>> {
            auto call = tools->executeTool(name, arguments, context);
            ToolExecutionResult result = co_await call;
            co_return result;
        };
        auto guarded = _doomLoopExecutor.executeWithDetection(arguments, run, name);
        auto guardedStep = whileAlive(alive, std::move(guarded));
        const std::optional<ToolExecutionResult> answer = co_await guardedStep;
        if (!answer)
            throw framework::StateError(QStringLiteral("Tool ") + name +
                                        QStringLiteral(" gave no result"));
        const ToolExecutionResult& result = *answer;
        const bool isError = result.isError();
        qCInfo(lcVelmoraStore).noquote() << QStringLiteral("✅ Tool executed successfully");
        qCInfo(lcVelmoraStore).noquote()
            << QStringLiteral("Result: %1 characters").arg(result.output().size());
        qCInfo(lcVelmoraStore).noquote()
            << QStringLiteral("Is Error: ") +
                   (isError ? QStringLiteral("true") : QStringLiteral("false"));
        qCInfo(lcVelmoraStore).noquote() << kStreamRule;

        // The model gets the tool's whole output; a loaded skill shows its short form.
        ChatMessage message = toolMessage(*_chatStore, result.output(), toolCallId);
        ToolCallRecord record = returnedToolCallRecord(toolCallId, name, arguments, result);
        record.messageId = message.id;
        _chatStore->addToolCallRecord(record);

        const bool skill = name == QStringLiteral("skill");
        Json metadata = result.metadata().toJson();
        metadata["toolName"] = name;
        metadata["toolTitle"] = result.title();
        if (skill && !isError) metadata["displayContent"] = skillMessage(result.output());
        message.metadata = metadata;
        _chatStore->addMessage(message);

        if (toolMetadataListener) toolMetadataListener(name, result.metadata());
        if (!isError && refreshingTools().contains(name)) {
            auto refresh = _refreshWorkspaceDirectory();
            auto refreshStep = whileAlive(alive, std::move(refresh));
            co_await refreshStep;
        }
        const Json& extra = result.metadata().extra;
        if (!isError && skill) {
            qCDebug(lcVelmoraStore).noquote()
                << QStringLiteral("Skill result: %1 characters").arg(result.output().size());
            const auto contract = extra.find("skillOutputContract");
            if (contract != extra.end() && contract->is_object()) {
                _skillOutputContract = VelmicScenarioOutputContract::fromJson(*contract);
                qCInfo(lcVelmoraStore).noquote()
                    << QStringLiteral("📎 Skill output contract activated: ") +
                           _skillOutputContract->schemaId.value_or(QStringLiteral("null"));
            }
        } else {
            qCDebug(lcVelmoraStore).noquote()
                << QStringLiteral("Tool result: %1 characters").arg(result.output().size());
        }
        events.emitAfter(ToolEventExecutionResult{.success = !isError}, name);
        if (!isError && name != QStringLiteral("memory") &&
            name != QStringLiteral("skill_manage") && _locator.isRegistered<NudgeEngine>()) {
            try {
                _locator.get<NudgeEngine>()->onToolIteration();
            } catch (const std::exception& e) {
                qCDebug(lcVelmoraStore).noquote()
                    << QStringLiteral("NudgeEngine.onToolIteration error: ") +
                           QString::fromUtf8(e.what());
            }
        }
        if (!isError) {
            const auto goOn = extra.find("continueConversation");
            const bool terminal = goOn != extra.end() && goOn->is_boolean() && !goOn->get<bool>();
            co_return terminal ? _ToolConversationContinuation::terminal
                               : _ToolConversationContinuation::continueConversation;
        }
        if (result.errorContinuation() == ToolErrorContinuation::haltConversation)
            co_return _ToolConversationContinuation::failed;
        qCInfo(lcVelmoraStore).noquote()
            << QStringLiteral("↩️ Recoverable tool error returned to model: ") + name;
        co_return _ToolConversationContinuation::continueConversation;
    } catch (const ExecutionStoreGone&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString error = framework::errorText(failure);
    qCCritical(lcVelmoraStore).noquote() << QStringLiteral("❌ Tool execution failed: ") + error;
    events.emitError(error, name);
    ChatMessage message = toolMessage(
        *_chatStore, QStringLiteral("Tool ") + name + QStringLiteral(" failed: ") + error,
        toolCallId);
    ToolCallRecord record = failedToolCallRecord(toolCallId, name, arguments, error);
    record.messageId = message.id;
    _chatStore->addToolCallRecord(record);
    message.metadata = Json{{"error", true}, {"toolName", name}, {"toolTitle", "工具执行未完成"}};
    _chatStore->addMessage(message);
    co_return _ToolConversationContinuation::failed;
}

QCoro::Task<> ExecutionStore::_refreshWorkspaceDirectory() {
    std::exception_ptr failure;
    try {
        if (!_locator.isRegistered<WorkspaceStore>()) co_return;
        auto workspace = _locator.get<WorkspaceStore>();
        const auto directory = workspace->currentDirectory();
        if (!directory) co_return;
        qCDebug(lcVelmoraStore).noquote()
            << QStringLiteral("🔄 Refreshing workspace directory: ") + *directory;
        auto scan = workspace->scanDirectory(*directory);
        auto scanStep = whileAlive(_alive, std::move(scan));
        co_await scanStep;
        qCInfo(lcVelmoraStore).noquote() << QStringLiteral("✅ Workspace refreshed: %1 files")
                                                .arg(workspace->filesInCurrentDirectory().size());
    } catch (const ExecutionStoreGone&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("⚠️  Failed to refresh workspace: ") +
                   framework::errorText(failure);
    }
}

}  // namespace velmora
