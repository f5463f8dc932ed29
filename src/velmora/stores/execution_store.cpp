#include "velmora/stores/execution_store.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/log_redaction.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "velmora/core/agent/agent_service.h"
#include "velmora/core/agent/decision_prompter.h"
#include "velmora/core/agent/tool_round.h"
#include "velmora/core/compact/compact_service.h"
#include "velmora/core/eventbus/event_streams.h"
#include "velmora/core/murn/murn_tool_context.h"
#include "velmora/core/murn/nudge_engine.h"
#include "velmora/core/murn/session_fts_service.h"
#include "velmora/core/output/output_contract.h"
#include "velmora/core/output/output_schema_registry.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/provider/providers/failure_class.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/records/sent_tools_record.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_history_writer.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/compact_store.h"
#include "velmora/stores/execution_store_guard.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

using framework::Json;

namespace {

const QString kRuleLine = QString(40, QLatin1Char('='));
const QString kStoppedNotice = QStringLiteral("已停止生成，可以点击重试重新生成。");
constexpr qint64 kMaxTurnTokens = 24576;

QString nowIso() { return framework::Clock::now().toLocalTime().toString(Qt::ISODateWithMs); }

ChatMessage newMessage(ChatStore& chat, const QString& role, const QString& content) {
    ChatMessage message;
    message.id = chat._generateId();
    message.role = role;
    message.content = content;
    message.timestamp = framework::Clock::now().toLocalTime();
    return message;
}

// The summary block the history sends in place of a compaction summary.
Json compactionMarker() { return Json{{"compactionSummary", true}}; }

bool containsNumber(const QString& text, const char* number) {
    const QRegularExpression whole(QStringLiteral("(?<!\\d)%1(?!\\d)").arg(QLatin1String(number)));
    return whole.match(text).hasMatch();
}

}  // namespace

ExecutionStore::ExecutionStore(framework::ServiceLocator& locator,
                               std::shared_ptr<ChatStore> chatStore,
                               std::shared_ptr<ToolManager> toolManager,
                               std::shared_ptr<AgentExecutionStore> agentStore, QObject* parent)
    : QObject(parent),
      BaseStoreMixin(lcVelmoraStore),
      _locator(locator),
      _chatStore(std::move(chatStore)),
      _toolManager(std::move(toolManager)),
      _agentStore(std::move(agentStore)),
      _schemaLoader(OutputSchemaRegistry::shared()),
      _doomLoopExecutor([this](DoomLoopResult result) { return _showDoomLoopDialog(result); }),
      _alive(std::make_shared<TurnLifetime>()) {
    _historyWriter = new ChatHistoryWriter(_chatStore, this);
    // Entries kept while no history session could be created get one when written.
    connect(_historyWriter, &ChatHistoryWriter::sessionCreated, this,
            [this](const QString&, const QString& id) {
                if (!_ftsSession) _ftsSession = id;
            });
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("🔄 Initializing doom loop detector");
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("✅ Doom loop detector initialized");
    if (!_agentStore) _agentStore = _chatStore->agentStore();
}

ExecutionStore::~ExecutionStore() {
    // The running turn's frames unwind now, without the store; then its request and tools end.
    const std::shared_ptr<TurnLifetime> lifetime = std::move(_alive);
    lifetime->end();
    _streamCancel.cancel();
    if (_activeExecutionId) _toolManager->cancelExecution(*_activeExecutionId);
}

void ExecutionStore::setTyping(bool typing) {
    if (_isTyping == typing) return;
    _isTyping = typing;
    Q_EMIT isTypingChanged();
}

void ExecutionStore::setStreamingTexts(const QString& response, const QString& reasoning) {
    _currentStreamingResponse = response;
    _currentStreamingReasoning = reasoning;
    Q_EMIT currentStreamingResponseChanged();
    Q_EMIT currentStreamingReasoningChanged();
}

void ExecutionStore::setLatestDelta(const QString& delta) {
    _latestStreamingDelta = delta;
    Q_EMIT latestStreamingDeltaChanged();
}

void ExecutionStore::setTokens(int input, int output) {
    if (_roundInputTokens != input) {
        _roundInputTokens = input;
        Q_EMIT roundInputTokensChanged();
    }
    if (_roundOutputTokens != output) {
        _roundOutputTokens = output;
        Q_EMIT roundOutputTokensChanged();
    }
}

QCoro::Task<> ExecutionStore::sendMessage(QString text) {
    auto turn = _sendMessageInternal(text, std::nullopt);
    co_await turn;
}

QCoro::Task<> ExecutionStore::sendMessageWithMetadata(QString text, Json metadata) {
    auto turn = _sendMessageInternal(text, metadata);
    co_await turn;
}

QCoro::Task<QString> ExecutionStore::_ftsSessionId(QString murnId) {
    if (_ftsSession) {
        auto copy = *_ftsSession;
        co_return copy;
    }
    auto fts = _locator.get<SessionFTSService>();
    auto create = fts->getOrCreateSessionId(murnId);
    auto createStep = whileAlive(_alive, std::move(create));
    const QString id = co_await createStep;
    _ftsSession = id;
    co_return id;
}

QCoro::Task<> ExecutionStore::_sendMessageInternal(QString text, std::optional<Json> metadata) {
    if (text.trimmed().isEmpty()) co_return;
    try {
        bool userMessageAdded = false;
        QString userMessageId;
        if (_chatStore->pendingQuestion()) {
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("📝 User answered question (%1 characters)").arg(text.size());
            ChatMessage answer = newMessage(*_chatStore, QStringLiteral("user"), text);
            answer.metadata = metadata;
            userMessageId = answer.id;
            _chatStore->addMessage(answer);
            if (_chatStore->completeQuestion(text)) {
                qCInfo(lcVelmoraStore).noquote()
                    << QStringLiteral("✅ Question completer completed");
                co_return;
            }
            userMessageAdded = true;
        }
        auto providers = _locator.get<ProviderManager>();
        if (!providers->isInitialized()) {
            auto init = providers->initialize();
            auto initStep = whileAlive(_alive, std::move(init));
            co_await initStep;
        }
        if (!userMessageAdded) {
            ChatMessage user = newMessage(*_chatStore, QStringLiteral("user"), text);
            user.metadata = metadata;
            userMessageId = user.id;
            _chatStore->addMessage(user);
        }
        if (_locator.isRegistered<NudgeEngine>()) {
            try {
                _locator.get<NudgeEngine>()->onUserTurn();
            } catch (const std::exception& e) {
                qCDebug(lcVelmoraStore).noquote()
                    << QStringLiteral("NudgeEngine.onUserTurn error: ") +
                           QString::fromUtf8(e.what());
            }
        }
        QString experienceBlock;
        std::optional<QString> ftsSessionId;
        if (_locator.isRegistered<SessionFTSService>() &&
            _locator.isRegistered<MurnToolContext>()) {
            const QString murnId = _locator.get<MurnToolContext>()->murnId;
            auto fts = _locator.get<SessionFTSService>();
            std::exception_ptr failure;
            try {
                auto session = _ftsSessionId(murnId);
                ftsSessionId = co_await session;
                auto search = fts->searchExperienceBlock(murnId, text, 3, ftsSessionId);
                auto searchStep = whileAlive(_alive, std::move(search));
                experienceBlock = co_await searchStep;
            } catch (const ExecutionStoreGone&) {
                throw;
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                qCDebug(lcVelmoraStore).noquote()
                    << QStringLiteral("FTS pre-fetch error (non-fatal): ") +
                           framework::errorText(failure);
            }
            // A failed write keeps the message, marked unsaved, for the writer to retry.
            auto write = _historyWriter->write(
                fts, {userMessageId, murnId, text, QStringLiteral("user"), ftsSessionId});
            auto writeStep = whileAlive(_alive, std::move(write));
            co_await writeStep;
        }
        auto compaction = _compactIfNeeded();
        co_await compaction;

        const int generation = ++_generationCounter;
        _activeGeneration = generation;
        setTyping(true);
        _roundStartTime = framework::Clock::now().toLocalTime();
        setTokens(0, 0);
        setStreamingTexts(QString(), QString());
        setLatestDelta(QString());
        _stopRequested = false;

        const auto agent = _agentStore->selectAgentForInput(text);
        if (_agentStore->isAutoMode()) {
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("🤖 Auto mode: Using ") +
                       (agent ? agent->name : QStringLiteral("default")) + QStringLiteral(" agent");
        }
        const auto resolution = _agentStore->effectiveScenarioResolution();
        _toolManager->setScenarioResolution(resolution);
        const QString traceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        _traceId = traceId;
        const QString executionId = QStringLiteral("stream:") + traceId;
        const QString agentId = agent ? agent->id : QStringLiteral("chat");
        const QString agentName = agent ? agent->name : QStringLiteral("Chat");
        EventStreamManager::instance().agent.emitStart(agentId, agentName, text, traceId);
        _skillOutputContract.reset();

        auto iterations = _runIterations(text, generation, agent, resolution, traceId, executionId,
                                         experienceBlock);
        co_await iterations;
    } catch (const ExecutionStoreGone&) {
        // The store is gone: nothing of it may be touched.
    }
}

QCoro::Task<> ExecutionStore::_runIterations(QString text, int generation,
                                             std::optional<VelmicAgent> agent,
                                             std::optional<ScenarioResolution> resolution,
                                             QString traceId, QString executionId,
                                             QString experienceBlock) {
    const QString agentId = agent ? agent->id : QStringLiteral("chat");
    const QString agentName = agent ? agent->name : QStringLiteral("Chat");
    bool executionStarted = false;
    int iteration = 0;
    std::exception_ptr failure;
    try {
        bool stale = false;
        for (;;) {
            ++iteration;
            qCInfo(lcVelmoraStore).noquote() << kRuleLine;
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("🔄 Conversation loop iteration #%1").arg(iteration);
            qCInfo(lcVelmoraStore).noquote() << kRuleLine;

            ChatMessage placeholder =
                newMessage(*_chatStore, QStringLiteral("assistant"), QString());
            placeholder.isStreaming = true;
            _chatStore->addMessage(placeholder);
            if (owns(generation)) _activeAssistantMessageId = placeholder.id;

            const auto model = _locator.get<ProviderStore>()->currentModel();
            std::shared_ptr<AgentExecutor> executor;
            if (_locator.isRegistered<AgentService>())
                executor = _locator.get<AgentService>()->executor();
            _toolManager->setAgentDependencies(
                executor, _agentStore->agentRegistry(),
                model ? std::optional<QString>(model->id) : std::nullopt,
                model ? std::optional<QString>(model->providerID) : std::nullopt);
            if (!_toolManager->isInitialized()) {
                auto init = _toolManager->initialize();
                auto initStep = whileAlive(_alive, std::move(init));
                co_await initStep;
            }
            if (!executionStarted) {
                _toolManager->beginExecution(executionId);
                _activeExecutionId = executionId;
                executionStarted = true;
            }
            auto build = _chatStore->buildMessageHistory();
            auto buildStep = whileAlive(_alive, std::move(build));
            QList<Message> history = co_await buildStep;
            if (iteration == 1 && !experienceBlock.isEmpty())
                history = _injectExperienceContext(history, experienceBlock);

            QList<std::shared_ptr<ToolDefinition>> tools =
                _toolManager->getToolsForAgent(agent ? &*agent : nullptr);
            if (agent && agent->options.is_object() &&
                agent->options.value("inquiryStage", Json()) == "inquiry") {
                tools.removeIf(
                    [](const auto& tool) { return tool->id() == QStringLiteral("skill"); });
            }
            Json definitions = Json::array();
            // A model that declares no tool calling is sent none: vendors refuse the request.
            if (!model || model->capabilities.toolcall) {
                for (const auto& tool : tools) definitions.push_back(tool->toOpenAIFunction());
            } else if (!tools.isEmpty()) {
                qCInfo(lcVelmoraStore).noquote()
                    << QStringLiteral("Model %1 declares no tool calling: no tools sent")
                           .arg(model->id);
            }

            const QString providerId = model && !model->providerID.isEmpty()
                                           ? model->providerID
                                           : QStringLiteral("volcengine");
            const QString modelId = model ? model->id : defaultModel;

            std::optional<VelmicScenarioOutputContract> contract;
            if (_skillOutputContract) {
                contract = _skillOutputContract;
            } else if (!scenarioDeclaresDeliveryTool(
                           resolution ? std::optional(resolution->scenario) : std::nullopt)) {
                contract = agent && agent->outputContract
                               ? agent->outputContract
                               : (resolution ? resolution->scenario.outputContract : std::nullopt);
            }
            const bool skillContractActive = _skillOutputContract.has_value();
            const bool jsonContract = contract && contract->format == ScenarioOutputFormat::json;
            const bool anthropic = providerId.toLower() == QStringLiteral("anthropic");
            if (anthropic && jsonContract) {
                const Json schema = contract->jsonSchema
                                        ? *contract->jsonSchema
                                        : Json{{"type", "object"},
                                               {"properties",
                                                {{"schemaVersion", {{"type", "string"}}},
                                                 {"blocks", {{"type", "array"}}},
                                                 {"structuredData", {{"type", "object"}}}}},
                                               {"required", Json::array({"blocks"})}};
                definitions.push_back(
                    Json{{"type", "function"},
                         {"function",
                          {{"name", "submit_envelope"},
                           {"description", "Submit the final structured output envelope."},
                           {"parameters", schema}}}});
            }
            if (contract) {
                const QString instruction = toSystemInstruction(*contract);
                if (!instruction.isEmpty())
                    history = _injectExperienceContext(history, instruction);
            }
            std::optional<Json> responseFormat;
            if (jsonContract && providerId != QStringLiteral("anthropic")) {
                const QString schemaName =
                    resolution ? resolution->scenario.id
                               : (agent ? agent->id : QStringLiteral("structured_output"));
                responseFormat = toResponseFormat(*contract, schemaName);
            }

            const QStringList toolNames = offeredToolNames(definitions);
            const QSet<QString> offered(toolNames.cbegin(), toolNames.cend());
            int assistantCount = 0;
            for (const ChatMessage& m : _chatStore->messages())
                if (m.role == QStringLiteral("assistant")) ++assistantCount;
            qCInfo(lcVelmoraStore).noquote() << kRuleLine;
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("📤 Sending message to LLM (iteration %1)").arg(assistantCount);
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("Agent: ") + (agent ? agent->name : QStringLiteral("default"));
            qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Provider: ") + providerId;
            qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Model: ") + modelId;
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("Message: %1 characters").arg(text.size());
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("Total tools: %1").arg(definitions.size());
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("Available tools: ") + toolNames.join(QStringLiteral(", "));
            qCInfo(lcVelmoraStore).noquote() << kRuleLine;
            _chatStore->addSentToolsRecord(SentToolsRecord{_chatStore->_generateId(), toolNames,
                                                           qint64(definitions.size()),
                                                           framework::Clock::now().toLocalTime()});

            Json options = Json::object();
            if (!definitions.empty()) options["tools"] = definitions;
            // The model's declared output limit, when it is below the turn's own.
            options["max_tokens"] = model && model->limit.output > 0
                                        ? std::min<qint64>(kMaxTurnTokens, model->limit.output)
                                        : kMaxTurnTokens;
            options["traceId"] = traceId;
            if (anthropic && jsonContract && !skillContractActive)
                options["tool_choice"] = Json{{"type", "tool"}, {"name", "submit_envelope"}};
            if (responseFormat) options["response_format"] = *responseFormat;

            if (owns(generation)) _streamCancel = framework::CancelToken();
            auto stream = _locator.get<ProviderManager>()->streamChatCompletions(
                history, modelId, options, providerId, _streamCancel);
            Iteration current{placeholder.id,
                              executionId,
                              generation,
                              modelId,
                              agent ? std::optional(agent->id) : std::nullopt,
                              contract,
                              providerId,
                              resolution,
                              offered};
            auto processing = _processStreamWithBuffer(current, std::move(stream));
            const bool again = co_await processing;
            if (!owns(generation)) {
                qCInfo(lcVelmoraStore).noquote()
                    << QStringLiteral("Generation #%1 is stale; stop loop").arg(generation);
                stale = true;
                break;
            }
            if (!again) break;
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("🔄 Tool was executed, continuing conversation...");
        }
        if (!stale) {
            qCInfo(lcVelmoraStore).noquote() << kRuleLine;
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("✅ No tool was executed, conversation completed");
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("Total iterations: %1").arg(iteration);
            qCInfo(lcVelmoraStore).noquote() << kRuleLine;
            if (!owns(generation)) {
                qCInfo(lcVelmoraStore).noquote()
                    << QStringLiteral("Generation #%1 completed after cancellation")
                           .arg(generation);
            } else {
                EventStreamManager::instance().agent.emitComplete(agentId, agentName,
                                                                  AgentResultData{.success = true});
                framework::fireAndForget(_writeFtsAssistantMessage(),
                                         QStringLiteral("FTS write assistant"));
                _activeGeneration.reset();
                _activeAssistantMessageId.reset();
            }
        }
    } catch (const ExecutionStoreGone&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            _failTurn(generation, agentId, failure);
        } catch (...) {
            if (executionStarted) _toolManager->endExecution(executionId);
            if (_activeExecutionId == executionId) _activeExecutionId.reset();
            throw;
        }
    }
    if (executionStarted) _toolManager->endExecution(executionId);
    if (_activeExecutionId == executionId) _activeExecutionId.reset();
}

void ExecutionStore::_failTurn(int generation, const QString& agentId,
                               const std::exception_ptr& failure) {
    const QString error = framework::redactSecrets(framework::errorText(failure));
    if (!owns(generation)) {
        qCInfo(lcVelmoraStore).noquote()
            << QStringLiteral("Ignoring stale generation #%1 error: ").arg(generation) + error;
        return;
    }
    const FailureClass failureClass = classifyFailure(failure);
    // The banner reads the status from the text: a vendor's wording may leave it out.
    QString reported = error;
    if (failureClass.status && *failureClass.status >= 400 &&
        !reported.contains(QString::number(*failureClass.status)))
        reported += QStringLiteral(" (HTTP %1)").arg(*failureClass.status);
    EventStreamManager::instance().agent.emitError(agentId, reported, _traceId);
    const QString message = _friendlyGenerationError(failure);
    setError(message);
    setTyping(false);
    // What arrived stays: a placeholder with text, reasoning or calls is finalised, not dropped.
    if (_activeAssistantMessageId) {
        const ChatMessage* placeholder = _chatStore->_findMessage(*_activeAssistantMessageId);
        if (placeholder) {
            const bool keep = !placeholder->content.trimmed().isEmpty() ||
                              placeholder->hasReasoning() ||
                              (placeholder->toolCalls && !placeholder->toolCalls->isEmpty());
            if (keep) {
                _chatStore->finalizeAssistantMessage(
                    placeholder->id, placeholder->content,
                    placeholder->reasoningContent.value_or(QString()),
                    Json{{"generationInterrupted", true}});
            } else {
                _chatStore->removeMessageById(*_activeAssistantMessageId);
            }
        }
    } else {
        QStringList streaming;
        for (const ChatMessage& m : _chatStore->messages())
            if (m.isStreaming) streaming.append(m.id);
        for (const QString& id : streaming) _chatStore->removeMessageById(id);
    }
    ChatMessage notice = newMessage(*_chatStore, QStringLiteral("assistant"), message);
    notice.metadata =
        Json{{"uiOnly", true},
             {"generationError", {{"raw", error}, {"retryable", true}, {"createdAt", nowIso()}}}};
    _chatStore->addMessage(notice);
    _activeGeneration.reset();
    _activeAssistantMessageId.reset();
    qCCritical(lcVelmoraStore).noquote() << QStringLiteral("Failed to send message: ") + error;
}

QString ExecutionStore::_friendlyGenerationError(const std::exception_ptr& failure) {
    const FailureClass failureClass = classifyFailure(failure);
    if (failureClass.kind == ProviderFailureKind::timeout)
        return QStringLiteral("生成超时，可能是网络不稳定。请稍后重新发送消息。");
    if (failureClass.kind == ProviderFailureKind::connection)
        return QStringLiteral("网络连接失败，请检查网络后重试。");
    if (const std::optional<int> status = failureClass.status) {
        if (*status == 429) return QStringLiteral("请求过于频繁，请稍后重试。");
        if (*status >= 500 && *status <= 599) return QStringLiteral("服务暂时不可用，请稍后重试。");
        if (*status == 401 || *status == 403)
            return QStringLiteral("模型配置不可用，请检查后重试。");
    }
    return _friendlyGenerationError(framework::errorText(failure));
}

QString ExecutionStore::_friendlyGenerationError(const QString& error) {
    const QString lower = error.toLower();
    if (lower.contains(QStringLiteral("timeout")) || lower.contains(QStringLiteral("timed out")))
        return QStringLiteral("生成超时，可能是网络不稳定。请稍后重新发送消息。");
    if (lower.contains(QStringLiteral("socketexception")) ||
        lower.contains(QStringLiteral("network")) || lower.contains(QStringLiteral("connection")))
        return QStringLiteral("网络连接失败，请检查网络后重试。");
    if (containsNumber(error, "429")) return QStringLiteral("请求过于频繁，请稍后重试。");
    if (containsNumber(error, "500") || containsNumber(error, "502") ||
        containsNumber(error, "503"))
        return QStringLiteral("服务暂时不可用，请稍后重试。");
    if (containsNumber(error, "401") || lower.contains(QStringLiteral("invalid api key")))
        return QStringLiteral("模型配置不可用，请检查后重试。");
    return QStringLiteral("生成失败，请稍后重试。");
}

QList<Message> ExecutionStore::_injectExperienceContext(const QList<Message>& messages,
                                                        const QString& text) {
    QList<Message> result;
    if (!messages.isEmpty() && messages.first().role == MessageRole::system) {
        const QString base = messages.first().text().value_or(QString());
        result.append(Message::system(base + QStringLiteral("\n\n") + text));
        result.append(messages.mid(1));
    } else {
        result.append(Message::system(text));
        result.append(messages);
    }
    return result;
}

QString ExecutionStore::_structuredOutputCandidate(const QString& answer,
                                                   const QString& reasoning) {
    if (answer.trimmed().isEmpty() && !reasoning.trimmed().isEmpty()) return reasoning;
    return answer;
}

QCoro::Task<> ExecutionStore::_compactIfNeeded() {
    if (!_locator.isRegistered<CompactService>()) co_return;
    auto service = _locator.get<CompactService>();
    const QList<ChatMessage> messages = _chatStore->messages();
    if (!service->checkNeedsCompaction(messages)) co_return;
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("🗜️ Context compact triggered: %1 messages").arg(messages.size());
    auto compactStore = _locator.get<CompactStore>();
    compactStore->setCompacting(true);
    std::exception_ptr failure;
    try {
        auto compact = service->compact(messages);
        auto compactStep = whileAlive(_alive, std::move(compact));
        auto result = co_await compactStep;
        if (result) {
            QList<ChatMessage> compacted = result->compactedMessages;
            // The summary goes to the model as user text; other system notices stay out.
            if (!compacted.isEmpty() && compacted.first().role == QStringLiteral("system"))
                compacted.first().metadata = compactionMarker();
            _chatStore->replaceHistory(compacted);
            compactStore->recordCompaction(*result);
            qCInfo(lcVelmoraStore).noquote()
                << QStringLiteral("✅ Context compact complete: %1 → %2 tokens (saved %3%)")
                       .arg(result->tokensBefore)
                       .arg(result->tokensAfter)
                       .arg(result->compressionPercent(), 0, 'f', 1);
        }
    } catch (const ExecutionStoreGone&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCCritical(lcVelmoraStore).noquote()
            << QStringLiteral("⚠️ Context compact failed (continuing without compact): ") +
                   framework::errorText(failure);
    }
    compactStore->setCompacting(false);
}

QCoro::Task<> ExecutionStore::_writeFtsAssistantMessage() {
    if (!_locator.isRegistered<SessionFTSService>() || !_locator.isRegistered<MurnToolContext>())
        co_return;
    const ChatMessage* answer = nullptr;
    for (auto it = _chatStore->messages().crbegin(); it != _chatStore->messages().crend(); ++it) {
        if (it->role == QStringLiteral("assistant") && !it->isStreaming) {
            answer = &*it;
            break;
        }
    }
    if (!answer || answer->content.isEmpty()) co_return;
    const QString murnId = _locator.get<MurnToolContext>()->murnId;
    auto write = _historyWriter->write(
        _locator.get<SessionFTSService>(),
        {answer->id, murnId, answer->content, QStringLiteral("assistant"), _ftsSession});
    co_await write;
}

QCoro::Task<> ExecutionStore::stopGeneration() {
    if (!_isTyping) co_return;
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("🛑 Stopping message generation...");
    _stopRequested = true;
    _activeGeneration.reset();
    setTyping(false);
    setStreamingTexts(QString(), QString());
    setLatestDelta(QString());
    if (!_activeAssistantMessageId) {
        QStringList streaming;
        for (const ChatMessage& m : _chatStore->messages())
            if (m.isStreaming) streaming.append(m.id);
        for (const QString& id : streaming) _chatStore->removeMessageById(id);
    } else {
        const ChatMessage* message = _chatStore->_findMessage(*_activeAssistantMessageId);
        const bool keep =
            message && (!message->content.trimmed().isEmpty() || message->hasReasoning() ||
                        (message->toolCalls && !message->toolCalls->isEmpty()));
        if (keep) {
            _chatStore->finalizeAssistantMessage(message->id, message->content,
                                                 message->reasoningContent.value_or(QString()),
                                                 Json{{"generationInterrupted", true}});
        } else {
            _chatStore->removeMessageById(*_activeAssistantMessageId);
            ChatMessage notice =
                newMessage(*_chatStore, QStringLiteral("assistant"), kStoppedNotice);
            notice.metadata = Json{{"uiOnly", true}, {"generationInterrupted", true}};
            _chatStore->addMessage(notice);
        }
    }
    _activeAssistantMessageId.reset();
    // Everything the turn waits on ends now: the open stream, a running tool, a question.
    _streamCancel.cancel();
    if (_activeExecutionId) _toolManager->cancelExecution(*_activeExecutionId);
    _chatStore->cancelPendingQuestion();
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("✅ Message generation stopped");
}

void ExecutionStore::resetStreamingState() {
    setStreamingTexts(QString(), QString());
    setLatestDelta(QString());
    setTyping(false);
    _stopRequested = false;
    _activeAssistantMessageId.reset();
    _activeGeneration.reset();
    _ftsSession.reset();
}

void ExecutionStore::clearDoomLoopHistory() {
    _doomLoopExecutor.clearHistory();
    qCDebug(lcVelmoraStore).noquote() << QStringLiteral("Doom loop detection history cleared");
}

QString ExecutionStore::toString() const {
    return QStringLiteral("currentStreamingResponse: ") + _currentStreamingResponse +
           QStringLiteral(",\ncurrentStreamingReasoning: ") + _currentStreamingReasoning +
           QStringLiteral(",\nlatestStreamingDelta: ") + _latestStreamingDelta +
           QStringLiteral(",\nisTyping: ") +
           (_isTyping ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(",\nroundOutputTokens: %1").arg(_roundOutputTokens) +
           QStringLiteral(",\nroundInputTokens: %1").arg(_roundInputTokens) +
           QStringLiteral("\n    ");
}

QCoro::Task<bool> ExecutionStore::_showDoomLoopDialog(DoomLoopResult result) {
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("🔄 Showing doom loop dialog to user");
    bool proceed = false;
    std::exception_ptr failure;
    try {
        if (_locator.isRegistered<DecisionPrompter>()) {
            const std::shared_ptr<DecisionPrompter> prompter = _locator.get<DecisionPrompter>();
            auto decision = prompter->askDoomLoop(result);
            auto decisionStep = whileAlive(_alive, std::move(decision));
            proceed = co_await decisionStep;
        } else {
            qCWarning(lcVelmoraStore).noquote()
                << QStringLiteral("No decision prompter registered: the repeated call stops");
        }
    } catch (const ExecutionStoreGone&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCCritical(lcVelmoraStore).noquote()
            << QStringLiteral("Failed to show doom loop dialog: ") + framework::errorText(failure);
        co_return false;
    }
    qCInfo(lcVelmoraStore).noquote() << (proceed ? QStringLiteral("User chose to continue")
                                                 : QStringLiteral("User chose to stop"));
    co_return proceed;
}

}  // namespace velmora
