#include "velmora/core/compact/compact_service.h"

#include <QCoroAsyncGenerator>
#include <QTimer>
#include <QUuid>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json/format_error.h"
#include "velmora/core/compact/compact_logging.h"
#include "velmora/core/compact/message_compressor.h"
#include "velmora/core/compact/token_counter.h"
#include "velmora/core/provider/manager/provider_catalog.h"
#include "velmora/core/provider/manager/provider_manager.h"

namespace velmora {

using framework::Json;

namespace {

constexpr int kKeepRecentMessages = 10;
constexpr qint64 kTriggerThreshold = 40000;

const char* const kCompactionPrompt =
    "You are a session compaction agent.\n\n## Your Task\nCompress the conversation history "
    "while preserving important information.\n\n## Guidelines\n1. Keep key decisions and "
    "conclusions\n2. Remove redundant messages\n3. Summarize lengthy exchanges\n4. Preserve code "
    "snippets and important technical details\n5. Maintain chronological order\n6. Remove "
    "casual conversation\n\n## Output Format\nProvide a compressed version of the conversation "
    "that:\n- Is significantly shorter than the original\n- Retains all essential information\n"
    "- Can be used as context for future conversations\n";

QString roleLabel(const QString& role) {
    if (role == QLatin1String("user")) return QStringLiteral("用户");
    if (role == QLatin1String("assistant")) return QStringLiteral("助手");
    if (role == QLatin1String("system")) return QStringLiteral("系统");
    if (role == QLatin1String("tool")) return QStringLiteral("工具");
    return role;
}

// The first choice's delta text of a streamed chunk; nothing for a chunk without one (the end
// markers). A chunk whose choices, delta or text has another shape fails the summary.
QString deltaText(const Json& chunk) {
    const auto wrongShape = [] {
        return framework::FormatError(QStringLiteral("Unexpected shape of a streamed chunk"));
    };
    if (!chunk.is_object()) throw wrongShape();
    const auto choices = chunk.find("choices");
    if (choices == chunk.end() || choices->is_null()) return {};
    if (!choices->is_array()) throw wrongShape();
    if (choices->empty()) return {};
    const Json& first = choices->front();
    if (!first.is_object()) throw wrongShape();
    const auto delta = first.find("delta");
    if (delta == first.end() || delta->is_null()) return {};
    if (!delta->is_object()) throw wrongShape();
    const auto content = delta->find("content");
    if (content == delta->end() || content->is_null()) return {};
    if (!content->is_string()) throw wrongShape();
    return framework::json::utf8Text(content->get<std::string>());
}

}  // namespace

CompactService::CompactService(std::shared_ptr<ProviderManager> providerManager,
                               std::shared_ptr<ProviderCatalog> providerStore,
                               std::chrono::milliseconds llmTimeLimit)
    : _providerManager(std::move(providerManager)),
      _providerStore(std::move(providerStore)),
      _llmTimeLimit(llmTimeLimit) {}

qint64 CompactService::_countChatTokens(const QList<ChatMessage>& messages) {
    qint64 total = 0;
    for (const ChatMessage& m : messages) total += TokenCounter::countMessage(m.role, m.content);
    return total;
}

bool CompactService::checkNeedsCompaction(const QList<ChatMessage>& messages) const {
    if (messages.size() <= kKeepRecentMessages) return false;
    const qint64 tokens = _countChatTokens(messages);
    const bool needed = tokens >= kTriggerThreshold;
    qCDebug(lcVelmoraCompact).noquote()
        << QStringLiteral("Compact check: %1 tokens (threshold: %2) → %3")
               .arg(QString::number(tokens), QString::number(kTriggerThreshold),
                    needed ? QStringLiteral("NEEDED") : QStringLiteral("ok"));
    return needed;
}

QCoro::Task<std::optional<CompactResult>> CompactService::compact(QList<ChatMessage> messages) {
    if (messages.size() <= kKeepRecentMessages) {
        qCWarning(lcVelmoraCompact).noquote()
            << QStringLiteral("Compact skipped: only %1 messages (<= keepRecentMessages: %2)")
                   .arg(QString::number(messages.size()), QString::number(kKeepRecentMessages));
        co_return std::nullopt;
    }
    const qint64 tokensBefore = _countChatTokens(messages);
    const QList<ChatMessage> older = messages.mid(0, messages.size() - kKeepRecentMessages);
    const QList<ChatMessage> recent = messages.mid(messages.size() - kKeepRecentMessages);
    qCInfo(lcVelmoraCompact).noquote()
        << QStringLiteral("Compact: compressing %1 messages, keeping %2 recent messages")
               .arg(QString::number(older.size()), QString::number(recent.size()));

    // The time limit cancels the model's call, which aborts its request and ends the wait.
    framework::CancelToken cancel;
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&timedOut, cancel] {
        timedOut = true;
        cancel.cancel();
    });
    limit.start(_llmTimeLimit);

    QString summary;
    bool usedLlm = false;
    try {
        summary = co_await _compactWithLlm(older, cancel);
        usedLlm = true;
        qCInfo(lcVelmoraCompact) << "LLM compaction succeeded";
    } catch (const std::exception& e) {
        if (timedOut) {
            qCWarning(lcVelmoraCompact).noquote()
                << QStringLiteral("LLM compaction timed out (%1s), falling back to static")
                       .arg(QString::number(_llmTimeLimit.count() / 1000.0));
        } else {
            qCWarning(lcVelmoraCompact).noquote()
                << QStringLiteral("LLM compaction failed: %1, falling back to static summary")
                       .arg(QString::fromUtf8(e.what()));
        }
    }
    limit.stop();
    if (!usedLlm) summary = _compactWithStaticSummary(older);

    ChatMessage summaryMessage;
    summaryMessage.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    summaryMessage.role = QStringLiteral("system");
    summaryMessage.content = summary;
    summaryMessage.timestamp = framework::Clock::now();

    CompactResult result;
    result.compactedMessages = QList<ChatMessage>{summaryMessage} + recent;
    result.tokensBefore = tokensBefore;
    result.tokensAfter = _countChatTokens(result.compactedMessages);
    result.messagesBefore = messages.size();
    result.messagesAfter = result.compactedMessages.size();
    result.usedLlm = usedLlm;
    result.compactedAt = framework::Clock::now();
    qCInfo(lcVelmoraCompact).noquote()
        << QStringLiteral("Compact complete: ") + result.toFormattedString();
    co_return result;
}

QCoro::Task<QString> CompactService::_compactWithLlm(QList<ChatMessage> messages,
                                                     framework::CancelToken cancel) {
    const QString transcript = _serializeMessages(messages);
    const std::optional<Model> current = _providerStore->currentModel();
    if (!current) {
        throw framework::StateError(
            QStringLiteral("No current model configured, cannot perform LLM compaction"));
    }
    Model chosen = *current;
    for (const Model& candidate : _providerStore->getModelsForProvider(current->providerID)) {
        if (candidate.id.toLower().contains(QLatin1String("haiku")) ||
            candidate.name.toLower().contains(QLatin1String("haiku"))) {
            chosen = candidate;
            break;
        }
    }
    const QList<Message> request = {
        Message::system(QString::fromUtf8(kCompactionPrompt)),
        Message::text(QStringLiteral("请压缩以下对话历史，保留关键信息和决策：\n\n") + transcript)};
    auto stream = _providerManager->streamChatCompletions(
        request, chosen.id, Json{{"max_tokens", 2048}, {"temperature", 0.3}}, current->providerID,
        cancel);
    QString text;
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it)
        text += deltaText(*it);
    text = text.trimmed();
    if (text.isEmpty())
        throw framework::StateError(QStringLiteral("LLM returned empty compaction summary"));
    co_return text;
}

QString CompactService::_serializeMessages(const QList<ChatMessage>& messages) {
    QString transcript;
    for (const ChatMessage& m : messages) {
        const QString content = m.content.trimmed();
        if (content.isEmpty()) continue;
        transcript += QLatin1Char('[') + roleLabel(m.role) + QStringLiteral("]: ") + content +
                      QStringLiteral("\n---\n");
    }
    return transcript;
}

QString CompactService::_compactWithStaticSummary(const QList<ChatMessage>& messages) {
    QList<SessionMessage> stored;
    for (const ChatMessage& m : messages) {
        SessionMessage s;
        s.id = m.id;
        s.role = m.role;
        s.content = m.content;
        s.timestamp = m.timestamp;
        stored.append(s);
    }
    for (const SessionMessage& m : MessageCompressor::compressSessionMessages(stored)) {
        if (m.role == QLatin1String("system")) return m.content;
    }
    return _buildMinimalSummary(messages);
}

QString CompactService::_buildMinimalSummary(const QList<ChatMessage>& messages) {
    qsizetype users = 0;
    qsizetype assistants = 0;
    for (const ChatMessage& m : messages) {
        if (m.role == QLatin1String("user")) ++users;
        if (m.role == QLatin1String("assistant")) ++assistants;
    }
    return QStringLiteral(
               "--- Conversation Summary (%1 messages: %2 user, %3 assistant) ---\n"
               "Earlier conversation history has been compacted to save context space.")
        .arg(QString::number(messages.size()), QString::number(users), QString::number(assistants));
}

}  // namespace velmora
