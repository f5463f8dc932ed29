#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/platform/completer.h"
#include "velmora/core/provider/models/message.h"
#include "velmora/core/tool/tools/question_request.h"
#include "velmora/records/chat_message.h"
#include "velmora/records/sent_tools_record.h"
#include "velmora/records/tool_call_record.h"
#include "velmora/stores/attachment_reader.h"
#include "velmora/stores/base/base_store_mixin.h"

namespace framework {
class ServiceLocator;
}

namespace velmora {

class AgentExecutionStore;
class QuestionTool;
class SessionManager;
struct Session;

// The observable transcript of one agent chat: its messages, the executed tool calls, the tool
// lists sent to the model and the question the agent is asking. Changes are reported per row,
// so a streamed fragment costs one in-place append and one signal. Readers take `messages` by
// const reference. Addressed operations do nothing for an unknown id. UI thread only.
class ChatStore : public QObject, public BaseStoreMixin {
    Q_OBJECT
    Q_PROPERTY(QList<velmora::ChatMessage> messages READ messages NOTIFY messagesReset)
    Q_PROPERTY(std::optional<velmora::QuestionRequest> pendingQuestion READ pendingQuestion NOTIFY
                   pendingQuestionChanged)

public:
    // `agentStore` is this chat's agent selection; without one, the AgentExecutionStore of
    // `locator` (the sandbox scope or the global locator) is used.
    explicit ChatStore(framework::ServiceLocator& locator,
                       std::shared_ptr<AgentExecutionStore> agentStore = nullptr,
                       QObject* parent = nullptr);
    ~ChatStore() override;

    const QList<ChatMessage>& messages() const { return _messages; }
    const QList<ToolCallRecord>& toolCallHistory() const { return _toolCallHistory; }
    const QList<SentToolsRecord>& sentToolsHistory() const { return _sentToolsHistory; }
    const QList<framework::Json>& toolExecutionHistory() const { return _toolExecutionHistory; }
    const std::optional<QuestionRequest>& pendingQuestion() const { return _pendingQuestion; }
    std::shared_ptr<AgentExecutionStore> agentStore() const;

    // Set by the loop after truncated tool arguments; the next history build sends it once.
    std::optional<QString> pendingRecoveryNote;

    void addMessage(const ChatMessage& message);
    // Marks the first message of the id unsaved with the cause, or saved again with none;
    // emits messageChanged when the mark changed. An unknown id is ignored.
    void setSaveFailure(const QString& id, const std::optional<QString>& reason);
    // Replaces the first message of the id by a copy with the content (and, when given, the
    // reasoning and thinking flag). Emits messageChanged once: the texts were replaced, not
    // grown.
    void updateAssistantMessage(const QString& id, const QString& content,
                                const std::optional<QString>& reasoningContent = std::nullopt,
                                std::optional<bool> isThinking = std::nullopt);
    // Appends the fragments to the first message of the id in place; the message owns its
    // buffers, so nothing streamed before is copied. Emits messageContentChanged once.
    void appendStreamingDelta(const QString& id, const QString& contentFragment,
                              const QString& reasoningFragment, std::optional<bool> isThinking);
    // Content, not streaming, not thinking; an empty reasoning keeps the streamed one; extra
    // metadata overlays the existing keys.
    void finalizeAssistantMessage(
        const QString& id, const QString& content, const QString& reasoningContent,
        const std::optional<framework::Json>& extraMetadata = std::nullopt);
    // Appends one function call to the message's toolCalls; the text streamed before it stays.
    void finalizeAssistantMessageWithToolCall(const QString& id, const QString& toolCallId,
                                              const QString& toolName, const QString& arguments,
                                              const QString& reasoningContent);
    // Replaces the first message of the id by `message`.
    void replaceMessage(const QString& id, const ChatMessage& message);
    // Removes every message of the id.
    void removeMessageById(const QString& id);
    // Empties the transcript and the tool histories, and fails a pending question so the tool
    // waiting on it ends. The recovery note stays.
    void clearMessages();
    void clearToolExecutionHistory();
    void replaceHistory(const QList<ChatMessage>& messages);
    // Drops tool messages answering no well-formed call, and assistant messages none of whose
    // calls is well-formed (a non-empty id and arguments that are a JSON object).
    void purgeMalformedToolCallHistory();
    // The ids of the well-formed calls of the transcript's assistant messages.
    QSet<QString> wellFormedCallIds() const;
    // A tool message answering none of `wellFormed`, or an assistant message with calls none of
    // which is in it.
    static bool isMalformedToolTurn(const ChatMessage& message, const QSet<QString>& wellFormed);
    void addToolCallRecord(const ToolCallRecord& record);
    void addSentToolsRecord(const SentToolsRecord& record);
    // The transcript becomes the session's messages; the tool histories are left alone.
    void reloadFromSession(const Session& session);
    // Writes the messages and tool histories into `session` (the sent-tool lists stay out).
    void syncToSession(Session& session) const;
    // syncToSession, then the manager's save; its failures reach the caller.
    void saveToSessionWithOptions(Session& session, SessionManager& manager) const;

    // Installs askUserImpl as the tool's callback.
    void configureQuestionTool(QuestionTool& tool);
    // Shows the question as a "system" notice and waits for completeQuestion. Throws StateError
    // when the question is cancelled (clearMessages, a stop, the store's end).
    QCoro::Task<QString> askUserImpl(QuestionRequest request);
    // False when no question waits; otherwise delivers the answer.
    bool completeQuestion(const QString& answer);
    // Fails the pending question, if any; true when one was waiting.
    bool cancelPendingQuestion();

    // The model's message list: the system prompt, a pending recovery note (sent once), then
    // every sendable message in order, tool calls (after the text written before them) and
    // results paired by id. Tool-call debris (a result whose call was compacted away, a
    // malformed call) stays out of the request and in the transcript. Only an image
    // attachment that cannot be read fails it.
    QCoro::Task<QList<Message>> buildMessageHistory();

    // Epoch milliseconds, "_" and the incremented counter; the first id ends in "_1". The
    // counter is incremented again past an id another chat store of the process made in this
    // millisecond, or one this transcript already holds, so no two messages share an id.
    QString _generateId();
    // The first message of the id, or null; valid until the next change.
    const ChatMessage* _findMessage(const QString& id) const;
    // The row of the first message of the id, or -1.
    int rowOf(const QString& id) const;

Q_SIGNALS:
    void messageAppended(int row);
    void messageContentChanged(int row);  // content or reasoning grew at its end
    void messageChanged(int row);         // other fields
    void messagesRemoved(int first, int count);
    void messagesReset();
    void toolCallHistoryAppended(int row);
    void toolCallHistoryReset();
    void sentToolsHistoryAppended(int row);
    void sentToolsHistoryReset();
    void toolExecutionHistoryReset();
    void pendingQuestionChanged();

private:
    void rebuildIndex();
    void resetMessages(QList<ChatMessage> messages);
    void endQuestion();

    framework::ServiceLocator& _locator;
    std::shared_ptr<AgentExecutionStore> _agentStore;
    QList<ChatMessage> _messages;
    QHash<QString, int> _rowById;  // first row of each id
    QList<ToolCallRecord> _toolCallHistory;
    QList<SentToolsRecord> _sentToolsHistory;
    QList<framework::Json> _toolExecutionHistory;
    std::optional<QuestionRequest> _pendingQuestion;
    // Empty answer: the question was cancelled.
    std::optional<framework::Completer<std::optional<QString>>> _answer;
    qint64 _messageIdCounter = 0;
    AttachmentReader _attachments;
};

}  // namespace velmora
