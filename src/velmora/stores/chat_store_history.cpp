// The model history of ChatStore.
#include <QStringList>

#include "framework/core/json/json.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

using framework::Json;

namespace {

const QString kHistoryRule = QString(40, QLatin1Char('='));
const QString kCompactionPrefix = QStringLiteral("以下是之前对话的压缩摘要：\n\n");

bool flag(const std::optional<Json>& metadata, const char* key) {
    if (!metadata || !metadata->is_object()) return false;
    const auto it = metadata->find(key);
    return it != metadata->end() && it->is_boolean() && it->get<bool>();
}

bool notNull(const std::optional<Json>& metadata, const char* key) {
    if (!metadata || !metadata->is_object()) return false;
    const auto it = metadata->find(key);
    return it != metadata->end() && !it->is_null();
}

std::optional<MessageRole> roleOf(const QString& role) {
    const QString lower = role.toLower();
    if (lower == QStringLiteral("user")) return MessageRole::user;
    if (lower == QStringLiteral("assistant")) return MessageRole::assistant;
    if (lower == QStringLiteral("system")) return MessageRole::system;
    if (lower == QStringLiteral("tool")) return MessageRole::tool;
    return std::nullopt;
}

std::optional<ToolCallContent> toolCallPart(const Json& call) {
    try {
        const Json& function = call.at("function");
        Json arguments = function.at("arguments");
        if (arguments.is_string()) {
            const QString text = arguments.get<QString>();
            if (!framework::json::parseError(text.toUtf8()).isEmpty() ||
                !(arguments = framework::json::parse(text)).is_object()) {
                qCWarning(lcVelmoraStore).noquote()
                    << QStringLiteral("⚠️ Skipping malformed tool call ") +
                           QString::fromStdString(call.value("id", Json("")).dump()) +
                           QStringLiteral(": JSON parse error");
                return std::nullopt;
            }
        } else if (!arguments.is_object()) {
            throw framework::JsonTypeError("arguments", "not an object");
        }
        if (!call.at("id").is_string() || !function.at("name").is_string())
            throw framework::JsonTypeError("id", "id and name must be texts");
        return ToolCallContent{call["id"].get<QString>(), function["name"].get<QString>(),
                               arguments};
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraStore).noquote()
            << QStringLiteral("❌ Error processing tool call: ") + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

// The attachment entries of a user message's metadata.
QList<Json> attachmentEntries(const std::optional<Json>& metadata) {
    QList<Json> entries;
    if (!metadata || !metadata->is_object()) return entries;
    const Json* list = nullptr;
    const auto care = metadata->find("careMurnInput");
    if (care != metadata->end() && care->is_object() && care->contains("attachments") &&
        (*care)["attachments"].is_array())
        list = &(*care)["attachments"];
    else if (metadata->contains("attachments") && (*metadata)["attachments"].is_array())
        list = &(*metadata)["attachments"];
    if (!list) return entries;
    for (const Json& entry : *list)
        if (entry.is_object()) entries.append(entry);
    return entries;
}

QString displayText(const ChatMessage& message) {
    const auto& metadata = message.metadata;
    if (metadata && metadata->is_object()) {
        const auto care = metadata->find("careMurnInput");
        if (care != metadata->end() && care->is_object() && care->contains("displayContent") &&
            (*care)["displayContent"].is_string()) {
            const QString text = (*care)["displayContent"].get<QString>().trimmed();
            if (!text.isEmpty()) return text;
        }
        const auto display = metadata->find("displayContent");
        if (display != metadata->end() && display->is_string()) {
            const QString text = display->get<QString>().trimmed();
            if (!text.isEmpty()) return text;
        }
    }
    return message.content;
}

QString sentText(const ChatMessage& message) {
    const auto& metadata = message.metadata;
    if (metadata && metadata->is_object()) {
        const auto structured = metadata->find("structuredOutput");
        if (structured != metadata->end() && structured->is_object() &&
            structured->contains("rawText") && (*structured)["rawText"].is_string()) {
            const QString raw = (*structured)["rawText"].get<QString>().trimmed();
            if (!raw.isEmpty()) return raw;
        }
    }
    return message.content;
}

}  // namespace

QCoro::Task<QList<Message>> ChatStore::buildMessageHistory() {
    const auto agents = agentStore();
    const QString prompt = agents ? agents->effectiveSystemPrompt() : QString();
    const auto selected = agents ? agents->selectedBuiltinAgent() : std::nullopt;
    qCInfo(lcVelmoraStore).noquote() << kHistoryRule;
    qCInfo(lcVelmoraStore).noquote() << QStringLiteral("🔧 Building message history");
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("Current agent: ") + (selected ? selected->name : QStringLiteral("none"));
    qCInfo(lcVelmoraStore).noquote()
        << QStringLiteral("System prompt length: %1 characters").arg(prompt.size());
    QList<Message> history;
    if (!prompt.isEmpty()) {
        history.append(Message::system(prompt));
        qCInfo(lcVelmoraStore).noquote()
            << QStringLiteral("✅ System prompt added to message history");
    } else {
        qCWarning(lcVelmoraStore).noquote() << QStringLiteral(
            "⚠️  No system prompt found - agent behavior may not work as expected");
    }
    if (pendingRecoveryNote) {
        history.append(Message::text(*pendingRecoveryNote));
        pendingRecoveryNote.reset();
    }
    qCInfo(lcVelmoraStore).noquote() << kHistoryRule;

    const QList<ChatMessage> snapshot = _messages;
    const QSet<QString> wellFormed = wellFormedCallIds();
    for (const ChatMessage& message : snapshot) {
        if (message.isStreaming) continue;
        if (isMalformedToolTurn(message, wellFormed)) continue;
        if (flag(message.metadata, "uiOnly") || notNull(message.metadata, "careMurnError"))
            continue;
        const auto role = roleOf(message.role);
        if (!role) {
            qCWarning(lcVelmoraStore).noquote()
                << QStringLiteral("Unknown role skipped: ") + message.role;
            continue;
        }
        if (*role == MessageRole::system) {
            // A compaction summary stands in for the conversation it replaced.
            if (flag(message.metadata, "compactionSummary"))
                history.append(Message::text(kCompactionPrefix + message.content));
            continue;
        }
        Message out;
        out.role = *role;
        if (*role == MessageRole::assistant && message.toolCalls && !message.toolCalls->isEmpty()) {
            for (const Json& call : *message.toolCalls)
                if (const auto part = toolCallPart(call)) out.content.append(*part);
            if (out.content.isEmpty()) continue;
            if (!message.content.trimmed().isEmpty())
                out.content.prepend(TextContent{message.content});
        } else if (*role == MessageRole::tool && message.toolCallId) {
            out.content.append(
                ToolResultContent{*message.toolCallId, Json(message.content), std::nullopt});
        } else if (*role == MessageRole::user) {
            const QString text = displayText(message);
            if (!text.isEmpty()) out.content.append(TextContent{text});
            for (const Json& entry : attachmentEntries(message.metadata)) {
                auto prepare = _attachments.prepare(entry);
                ContentPart part = co_await prepare;
                out.content.append(part);
            }
            if (out.content.isEmpty()) out.content.append(TextContent{message.content});
        } else {
            out.content.append(TextContent{sentText(message)});
        }
        history.append(out);
    }
    co_return history;
}

}  // namespace velmora
