#pragma once

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/platform/cancel_token.h"
#include "velmora/core/agent/doom_loop_detector.h"
#include "velmora/core/agent/tool_executor_with_doom_loop_detection.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/output/scenario_schema_loader.h"
#include "velmora/core/output/velmic_scenario_output_contract.h"
#include "velmora/core/provider/models/message.h"
#include "velmora/core/scenario/scenario_resolution.h"
#include "velmora/core/tool/tool_execution_result.h"
#include "velmora/stores/base/base_store_mixin.h"

namespace framework {
class ServiceLocator;
}

namespace velmora {

class AgentExecutionStore;
class ChatHistoryWriter;
class ChatStore;
class ToolManager;
class TurnLifetime;

// What one executed tool call asks of the loop.
enum class _ToolConversationContinuation { continueConversation, terminal, failed };

// The answer text a structured result shows, and its record for the message metadata.
struct _StructuredOutputOutcome {
    QString text;
    framework::Json record;
};

// Runs the agent chat of one chat store: each sendMessage is one turn that streams model
// answers, shows them live in the chat, runs the tools they call and feeds the results back
// until an answer calls none. Services are taken from `locator` (the sandbox scope or the
// global locator) on use. A turn is numbered; a stop or a newer turn makes the older one end
// at its next check without touching the state it no longer owns. When the store is destroyed
// a running turn's frames end at once without touching the store, and its request and tool run
// are aborted. UI thread only.
class ExecutionStore : public QObject, public BaseStoreMixin {
    Q_OBJECT
    Q_PROPERTY(QString currentStreamingResponse READ currentStreamingResponse NOTIFY
                   currentStreamingResponseChanged)
    Q_PROPERTY(QString currentStreamingReasoning READ currentStreamingReasoning NOTIFY
                   currentStreamingReasoningChanged)
    Q_PROPERTY(
        QString latestStreamingDelta READ latestStreamingDelta NOTIFY latestStreamingDeltaChanged)
    Q_PROPERTY(bool isTyping READ isTyping NOTIFY isTypingChanged)
    Q_PROPERTY(int roundOutputTokens READ roundOutputTokens NOTIFY roundOutputTokensChanged)
    Q_PROPERTY(int roundInputTokens READ roundInputTokens NOTIFY roundInputTokensChanged)

public:
    using ToolMetadataListener = std::function<void(const QString&, const ToolMetadata&)>;

    // `agentStore` falls back to the AgentExecutionStore of `locator`. The doom-loop guard asks
    // the DecisionPrompter of `locator`; without one the repeated call stops.
    ExecutionStore(framework::ServiceLocator& locator, std::shared_ptr<ChatStore> chatStore,
                   std::shared_ptr<ToolManager> toolManager,
                   std::shared_ptr<AgentExecutionStore> agentStore = nullptr,
                   QObject* parent = nullptr);
    ~ExecutionStore() override;

    // Used when the provider store has no current model.
    QString defaultModel;
    // Told about every tool result.
    ToolMetadataListener toolMetadataListener;

    const QString& currentStreamingResponse() const { return _currentStreamingResponse; }
    const QString& currentStreamingReasoning() const { return _currentStreamingReasoning; }
    const QString& latestStreamingDelta() const { return _latestStreamingDelta; }
    bool isTyping() const { return _isTyping; }
    // The chat's messages not yet written to the personal agent's history, and their retries.
    ChatHistoryWriter& historyWriter() const { return *_historyWriter; }
    int roundOutputTokens() const { return _roundOutputTokens; }
    int roundInputTokens() const { return _roundInputTokens; }
    const std::optional<QDateTime>& roundStartTime() const { return _roundStartTime; }

    // One turn. A blank text does nothing; while a question waits the text answers it. Failures
    // before the first request (the provider manager's initialisation) reach the caller; later
    // ones end as an error notice in the chat.
    QCoro::Task<> sendMessage(QString text);
    QCoro::Task<> sendMessageWithMetadata(QString text, framework::Json metadata);
    // Ends the running turn at once: the stream is aborted, a running tool cancelled, a pending
    // question failed; streamed text stays in the chat marked "generationInterrupted".
    QCoro::Task<> stopGeneration();
    void resetStreamingState();
    void clearDoomLoopHistory();

    QString toString() const;

    // The chat notice for a failed turn: by the failure's kind and HTTP status where the
    // provider layer classified it, else by its text.
    static QString _friendlyGenerationError(const std::exception_ptr& failure);
    static QString _friendlyGenerationError(const QString& error);
    // The trace id of the latest turn; its agent events carry it.
    const std::optional<QString>& traceId() const { return _traceId; }
    static QList<Message> _injectExperienceContext(const QList<Message>& messages,
                                                   const QString& text);
    static QString _structuredOutputCandidate(const QString& answer, const QString& reasoning);

Q_SIGNALS:
    void currentStreamingResponseChanged();
    void currentStreamingReasoningChanged();
    void latestStreamingDeltaChanged();
    // Beside the NOTIFY of the streamed texts: the fragment that just arrived.
    void streamingDeltaAppended(const QString& fragment);
    void isTypingChanged();
    void roundOutputTokensChanged();
    void roundInputTokensChanged();

private:
    struct Iteration {
        QString placeholderId;
        QString executionId;
        int generation = 0;
        QString modelId;
        std::optional<QString> agentId;
        std::optional<VelmicScenarioOutputContract> contract;
        QString providerId;
        std::optional<ScenarioResolution> resolution;
        QSet<QString> offeredTools;
    };
    // What the tool phase leaves to do: another iteration, nothing (a structured result or a
    // halting failure ended the turn), or the final answer.
    enum class PhaseOutcome { continueLoop, ended, finalAnswer };
    struct AccumulatedToolCall {
        std::optional<QString> name;
        std::optional<QString> id;
        QString argumentsBuffer;
    };

    QCoro::Task<> _sendMessageInternal(QString text, std::optional<framework::Json> metadata);
    QCoro::Task<> _runIterations(QString text, int generation, std::optional<VelmicAgent> agent,
                                 std::optional<ScenarioResolution> resolution, QString traceId,
                                 QString executionId, QString experienceBlock);
    QCoro::Task<> _compactIfNeeded();
    QCoro::Task<bool> _processStreamWithBuffer(Iteration iteration,
                                               QCoro::AsyncGenerator<framework::Json> stream);
    QCoro::Task<PhaseOutcome> _runToolPhase(const Iteration& iteration,
                                            QMap<int, AccumulatedToolCall> calls,
                                            QDateTime startTime);
    QCoro::Task<bool> _finishAnswer(const Iteration& iteration, QDateTime startTime,
                                    int inputTokens, int outputTokens);
    QCoro::Task<_ToolConversationContinuation> _executeTool(QString placeholderId,
                                                            QString executionId,
                                                            std::optional<QString> callId,
                                                            framework::Json arguments,
                                                            QString name);
    QCoro::Task<std::optional<_StructuredOutputOutcome>> _resolveStructuredOutput(
        const Iteration& iteration, QString rawText, QDateTime startTime);
    QCoro::Task<bool> _showDoomLoopDialog(DoomLoopResult result);
    QCoro::Task<> _refreshWorkspaceDirectory();
    void _recordToolFailure(const QString& id, const QString& name, const QString& rawArguments,
                            const QString& text);
    void _failTurn(int generation, const QString& agentId, const std::exception_ptr& failure);
    QCoro::Task<> _writeFtsAssistantMessage();
    // The chat's full-text session, taken once and kept until resetStreamingState.
    QCoro::Task<QString> _ftsSessionId(QString murnId);

    bool owns(int generation) const { return _activeGeneration == generation; }
    void setTyping(bool typing);
    void setStreamingTexts(const QString& response, const QString& reasoning);
    void setLatestDelta(const QString& delta);
    void setTokens(int input, int output);

    framework::ServiceLocator& _locator;
    std::shared_ptr<ChatStore> _chatStore;
    std::shared_ptr<ToolManager> _toolManager;
    std::shared_ptr<AgentExecutionStore> _agentStore;
    ScenarioSchemaLoader _schemaLoader;
    std::optional<VelmicScenarioOutputContract> _skillOutputContract;
    ToolExecutorWithDoomLoopDetection _doomLoopExecutor;

    QString _currentStreamingResponse;
    QString _currentStreamingReasoning;
    QString _latestStreamingDelta;
    bool _isTyping = false;
    std::optional<QDateTime> _roundStartTime;
    int _roundOutputTokens = 0;
    int _roundInputTokens = 0;
    bool _stopRequested = false;
    std::optional<QString> _activeAssistantMessageId;
    std::optional<QString> _traceId;
    int _generationCounter = 0;
    std::optional<int> _activeGeneration;
    // The running turn's execution and request, for a stop to reach them.
    std::optional<QString> _activeExecutionId;
    framework::CancelToken _streamCancel;
    std::optional<QString> _ftsSession;
    // The chat's history entries, kept while they cannot be written.
    ChatHistoryWriter* _historyWriter = nullptr;
    // Ends with the store, and with it every wait of a running turn (see whileAlive).
    std::shared_ptr<TurnLifetime> _alive;
};

}  // namespace velmora
