#include "velmora/stores/chat_store.h"

#include <QPointer>
#include <QSet>
#include <mutex>
#include <utility>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_message.h"
#include "velmora/core/tool/tools/question_tool.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

using framework::Json;

namespace {

ChatMessage fromSessionMessage(const SessionMessage& m) {
    return ChatMessage{m.id,        m.role,       m.content,  m.timestamp, m.isStreaming,
                       m.toolCalls, m.toolCallId, m.metadata, m.parts,     m.reasoningContent,
                       m.isThinking};
}

SessionMessage toSessionMessage(const ChatMessage& m) {
    return SessionMessage{m.id,        m.role,       m.content, m.timestamp,        m.isStreaming,
                          m.toolCalls, m.toolCallId, m.parts,   m.reasoningContent, m.isThinking,
                          m.metadata};
}

// A call whose id is a non-empty text and whose arguments are an object or a text of one.
std::optional<QString> wellFormedCallId(const Json& call) {
    try {
        if (!call.is_object()) return std::nullopt;
        const auto id = call.find("id");
        if (id == call.end() || !id->is_string()) return std::nullopt;
        const QString callId = id->get<QString>();
        if (callId.isEmpty()) return std::nullopt;
        const Json& arguments = call.at("function").at("arguments");
        if (arguments.is_object()) return callId;
        if (arguments.is_string() && framework::json::parse(arguments.get<QString>()).is_object())
            return callId;
    } catch (const std::exception&) {
        // An unreadable entry is simply not well-formed.
    }
    return std::nullopt;
}

// The counters every chat store of the process used in the latest millisecond: ids are keys
// across sessions in the session database, so two stores (two sandboxes, or a store made anew)
// must not both take one in the same millisecond. Any thread.
class IssuedIdCounters {
public:
    // True when no store took `counter` in millisecond `ms`; it is taken now.
    bool take(qint64 ms, qint64 counter) {
        const std::lock_guard lock(_mutex);
        if (ms != _ms) {
            _ms = ms;
            _taken.clear();
        }
        if (_taken.contains(counter)) return false;
        _taken.insert(counter);
        return true;
    }

private:
    std::mutex _mutex;
    qint64 _ms = -1;
    QSet<qint64> _taken;
};

IssuedIdCounters& issuedIdCounters() {
    static IssuedIdCounters counters;
    return counters;
}

}  // namespace

ChatStore::ChatStore(framework::ServiceLocator& locator,
                     std::shared_ptr<AgentExecutionStore> agentStore, QObject* parent)
    : QObject(parent),
      BaseStoreMixin(lcVelmoraStore),
      _locator(locator),
      _agentStore(std::move(agentStore)) {}

ChatStore::~ChatStore() {
    // The waiting tool ends instead of staying suspended on a store that is gone.
    cancelPendingQuestion();
}

std::shared_ptr<AgentExecutionStore> ChatStore::agentStore() const {
    if (_agentStore) return _agentStore;
    if (_locator.isRegistered<AgentExecutionStore>()) return _locator.get<AgentExecutionStore>();
    return nullptr;
}

QString ChatStore::_generateId() {
    const qint64 ms = framework::Clock::nowMs();
    const QString prefix = QString::number(ms) + QLatin1Char('_');
    QString id;
    do {
        ++_messageIdCounter;
        id = prefix + QString::number(_messageIdCounter);
    } while (!issuedIdCounters().take(ms, _messageIdCounter) || _rowById.contains(id));
    return id;
}

const ChatMessage* ChatStore::_findMessage(const QString& id) const {
    const int row = rowOf(id);
    return row < 0 ? nullptr : &_messages[row];
}

int ChatStore::rowOf(const QString& id) const { return _rowById.value(id, -1); }

void ChatStore::rebuildIndex() {
    _rowById.clear();
    // Backwards, so the first row of a repeated id is the one kept.
    for (int row = _messages.size() - 1; row >= 0; --row) _rowById.insert(_messages[row].id, row);
}

void ChatStore::resetMessages(QList<ChatMessage> messages) {
    _messages = std::move(messages);
    rebuildIndex();
    Q_EMIT messagesReset();
}

void ChatStore::addMessage(const ChatMessage& message) {
    _messages.append(message);
    const int row = _messages.size() - 1;
    if (!_rowById.contains(message.id)) _rowById.insert(message.id, row);
    Q_EMIT messageAppended(row);
}

void ChatStore::setSaveFailure(const QString& id, const std::optional<QString>& reason) {
    const int row = rowOf(id);
    if (row < 0 || _messages[row].saveFailure == reason) return;
    _messages[row].saveFailure = reason;
    Q_EMIT messageChanged(row);
}

void ChatStore::updateAssistantMessage(const QString& id, const QString& content,
                                       const std::optional<QString>& reasoningContent,
                                       std::optional<bool> isThinking) {
    const int row = rowOf(id);
    if (row < 0) return;
    ChatMessage& message = _messages[row];
    message =
        message.copyWith(content, {.reasoningContent = reasoningContent, .isThinking = isThinking});
    Q_EMIT messageChanged(row);
}

void ChatStore::appendStreamingDelta(const QString& id, const QString& contentFragment,
                                     const QString& reasoningFragment,
                                     std::optional<bool> isThinking) {
    const int row = rowOf(id);
    if (row < 0) return;
    ChatMessage& message = _messages[row];
    const bool flagChanged = isThinking && *isThinking != message.isThinking;
    if (isThinking) message.isThinking = *isThinking;
    const bool grew = !contentFragment.isEmpty() || !reasoningFragment.isEmpty();
    message.content.append(contentFragment);
    if (!reasoningFragment.isEmpty()) {
        if (!message.reasoningContent) message.reasoningContent.emplace();
        message.reasoningContent->append(reasoningFragment);
    }
    if (grew) Q_EMIT messageContentChanged(row);
    if (flagChanged) Q_EMIT messageChanged(row);
}

void ChatStore::finalizeAssistantMessage(const QString& id, const QString& content,
                                         const QString& reasoningContent,
                                         const std::optional<Json>& extraMetadata) {
    const int row = rowOf(id);
    if (row < 0) return;
    ChatMessage& message = _messages[row];
    ChatMessage::Changes changes{.isStreaming = false, .isThinking = false};
    if (!reasoningContent.isEmpty()) changes.reasoningContent = reasoningContent;
    if (extraMetadata) {
        Json merged =
            message.metadata && message.metadata->is_object() ? *message.metadata : Json::object();
        for (const auto& [key, value] : extraMetadata->items()) merged[key] = value;
        changes.metadata = std::move(merged);
    }
    message = message.copyWith(content, std::move(changes));
    Q_EMIT messageChanged(row);
}

void ChatStore::finalizeAssistantMessageWithToolCall(const QString& id, const QString& toolCallId,
                                                     const QString& toolName,
                                                     const QString& arguments,
                                                     const QString& reasoningContent) {
    const int row = rowOf(id);
    if (row < 0) return;
    ChatMessage& message = _messages[row];
    QList<Json> calls = message.toolCalls.value_or(QList<Json>{});
    calls.append(Json{{"id", toolCallId},
                      {"type", "function"},
                      {"function", Json{{"name", toolName}, {"arguments", arguments}}}});
    ChatMessage::Changes changes{
        .isStreaming = false, .toolCalls = std::move(calls), .isThinking = false};
    if (!reasoningContent.isEmpty()) changes.reasoningContent = reasoningContent;
    // What the model wrote before the call stays, on screen and in the history sent back.
    message = message.copyWith(message.content, std::move(changes));
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("✅ Assistant message updated with tool_calls");
    Q_EMIT messageChanged(row);
}

void ChatStore::replaceMessage(const QString& id, const ChatMessage& replacement) {
    const int row = rowOf(id);
    if (row < 0) return;
    _messages[row] = replacement;
    if (replacement.id != id) rebuildIndex();
    Q_EMIT messageChanged(row);
}

void ChatStore::removeMessageById(const QString& id) {
    if (rowOf(id) < 0) return;
    // Back to front, so the reported rows stay valid for a listening model.
    for (int row = _messages.size() - 1; row >= 0; --row) {
        if (_messages[row].id != id) continue;
        _messages.removeAt(row);
        rebuildIndex();
        Q_EMIT messagesRemoved(row, 1);
    }
}

void ChatStore::clearMessages() {
    resetMessages({});
    _toolCallHistory.clear();
    _sentToolsHistory.clear();
    _toolExecutionHistory.clear();
    Q_EMIT toolCallHistoryReset();
    Q_EMIT sentToolsHistoryReset();
    Q_EMIT toolExecutionHistoryReset();
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Messages and tool history cleared");
    cancelPendingQuestion();
}

void ChatStore::clearToolExecutionHistory() {
    _toolExecutionHistory.clear();
    Q_EMIT toolExecutionHistoryReset();
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("Tool execution history cleared");
}

void ChatStore::replaceHistory(const QList<ChatMessage>& messages) {
    resetMessages(messages);
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("History replaced: %1 messages after compaction").arg(messages.size());
}

QSet<QString> ChatStore::wellFormedCallIds() const {
    QSet<QString> wellFormed;
    for (const ChatMessage& message : _messages) {
        if (message.role != QStringLiteral("assistant") || !message.toolCalls) continue;
        for (const Json& call : *message.toolCalls) {
            if (const auto id = wellFormedCallId(call)) wellFormed.insert(*id);
        }
    }
    return wellFormed;
}

bool ChatStore::isMalformedToolTurn(const ChatMessage& message, const QSet<QString>& wellFormed) {
    if (message.role == QStringLiteral("tool"))
        return message.toolCallId && !wellFormed.contains(*message.toolCallId);
    if (message.role != QStringLiteral("assistant") || !message.toolCalls ||
        message.toolCalls->isEmpty())
        return false;
    for (const Json& call : *message.toolCalls) {
        if (call.is_object() && call.contains("id") && call["id"].is_string() &&
            wellFormed.contains(call["id"].get<QString>()))
            return false;
    }
    return true;
}

void ChatStore::purgeMalformedToolCallHistory() {
    const QSet<QString> wellFormed = wellFormedCallIds();
    for (int row = _messages.size() - 1; row >= 0; --row) {
        if (!isMalformedToolTurn(_messages[row], wellFormed)) continue;
        _messages.removeAt(row);
        rebuildIndex();
        Q_EMIT messagesRemoved(row, 1);
    }
}

void ChatStore::addToolCallRecord(const ToolCallRecord& record) {
    _toolCallHistory.append(record);
    Q_EMIT toolCallHistoryAppended(_toolCallHistory.size() - 1);
}

void ChatStore::addSentToolsRecord(const SentToolsRecord& record) {
    _sentToolsHistory.append(record);
    Q_EMIT sentToolsHistoryAppended(_sentToolsHistory.size() - 1);
}

void ChatStore::reloadFromSession(const Session& session) {
    QList<ChatMessage> messages;
    messages.reserve(session.messages.size());
    for (const SessionMessage& stored : session.messages)
        messages.append(fromSessionMessage(stored));
    resetMessages(std::move(messages));
}

void ChatStore::syncToSession(Session& session) const {
    session.messages.clear();
    for (const ChatMessage& message : _messages) session.addMessage(toSessionMessage(message));
    session.toolExecutionHistory = _toolExecutionHistory;
    session.toolCallHistory.clear();
    for (const ToolCallRecord& record : _toolCallHistory)
        session.toolCallHistory.append(record.toJson());
}

void ChatStore::saveToSessionWithOptions(Session& session, SessionManager& manager) const {
    syncToSession(session);
    manager.saveSession(session);
}

void ChatStore::configureQuestionTool(QuestionTool& tool) {
    // The tool manager may outlive the chat: a question to a chat that is gone fails.
    tool.askUser =
        [chat = QPointer<ChatStore>(this)](QuestionRequest request) -> QCoro::Task<QString> {
        if (!chat) throw framework::StateError(QStringLiteral("The chat is closed"));
        return chat->askUserImpl(std::move(request));
    };
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("✅ QuestionTool configured for GUI mode");
}

QCoro::Task<QString> ChatStore::askUserImpl(QuestionRequest request) {
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("❓ Waiting for user input...");
    const QString notice = QStringLiteral("❓ ") + request.question;
    _pendingQuestion = std::move(request);
    _answer.emplace();
    Q_EMIT pendingQuestionChanged();
    ChatMessage message;
    message.id = _generateId();
    message.role = QStringLiteral("system");
    message.content = notice;
    message.timestamp = framework::Clock::now().toLocalTime();
    addMessage(message);
    // The store is not touched after the wait: completeQuestion and cancelPendingQuestion
    // clear the question before they resume this frame, and may run from the destructor.
    auto answer = _answer->future();
    std::optional<QString> text = co_await answer;
    if (!text) throw framework::StateError(QStringLiteral("The question was cancelled"));
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("✅ User answered (%1 characters)").arg(text->size());
    co_return *text;
}

void ChatStore::endQuestion() {
    _pendingQuestion.reset();
    _answer.reset();
    Q_EMIT pendingQuestionChanged();
}

bool ChatStore::completeQuestion(const QString& answer) {
    if (!_answer || _answer->isCompleted()) return false;
    auto completer = *_answer;
    endQuestion();
    completer.complete(answer);
    return true;
}

bool ChatStore::cancelPendingQuestion() {
    if (!_answer || _answer->isCompleted()) return false;
    auto completer = *_answer;
    endQuestion();
    completer.complete(std::nullopt);
    return true;
}

}  // namespace velmora
