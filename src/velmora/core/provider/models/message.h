#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "framework/core/json/json.h"

namespace velmora {

using framework::Json;

enum class MessageRole { system, user, assistant, tool };
enum class ContentType { text, image, audio, video, pdf, toolCall, toolResult, thinking };

QString messageRoleName(MessageRole role);
QString contentTypeName(ContentType type);

struct TextContent {
    static constexpr ContentType type = ContentType::text;
    QString text;

    Json toJson() const;
    bool operator==(const TextContent&) const = default;
};

// The picture as a URL or a "data:" URL with a base64 payload.
struct ImageContent {
    static constexpr ContentType type = ContentType::image;
    QString image;
    std::optional<QString> mediaType;

    Json toJson() const;
    bool operator==(const ImageContent&) const = default;
};

struct ToolCallContent {
    static constexpr ContentType type = ContentType::toolCall;
    QString id;  // may be empty
    QString name;
    Json arguments = Json::object();

    Json toJson() const;
    bool operator==(const ToolCallContent&) const = default;
};

struct ToolResultContent {
    static constexpr ContentType type = ContentType::toolResult;
    QString toolCallId;
    Json content;
    std::optional<bool> isError;

    Json toJson() const;
    bool operator==(const ToolResultContent&) const = default;
};

struct ThinkingContent {
    static constexpr ContentType type = ContentType::thinking;
    QString text;
    // The vendor field the reasoning came from ("reasoning_content").
    std::optional<QString> reasoningType;

    Json toJson() const;
    bool operator==(const ThinkingContent&) const = default;
};

using ContentPart =
    std::variant<TextContent, ImageContent, ToolCallContent, ToolResultContent, ThinkingContent>;

ContentType contentTypeOf(const ContentPart& part);
Json contentPartToJson(const ContentPart& part);

// The provider-neutral chat message.
struct Message {
    MessageRole role = MessageRole::user;
    QList<ContentPart> content;
    // The record's never-set "system" field (a factory has that name).
    std::optional<bool> isSystem;
    std::optional<Json> providerOptions;

    // A user message holding one text part.
    static Message text(const QString& text);
    // A system message holding one text part.
    static Message system(const QString& text);
    // The non-empty text parts joined by "\n"; none when there is none.
    std::optional<QString> text() const;

    Json toJson() const;
    bool operator==(const Message&) const = default;
};

struct ChatCompletionUsage {
    qint64 promptTokens = 0;
    qint64 completionTokens = 0;
    qint64 totalTokens = 0;
    qint64 promptCacheReadTokens = 0;
    qint64 promptCacheWriteTokens = 0;

    Json toJson() const;
    bool operator==(const ChatCompletionUsage&) const = default;
};

// A whole (non-streamed) answer: the clients put one assistant message in `messages`.
struct ChatCompletionResponse {
    QString id;
    QString model;
    QList<Message> messages;
    ChatCompletionUsage usage;
    std::optional<QString> thinking;
    std::optional<Json> extra;

    Json toJson() const;
    bool operator==(const ChatCompletionResponse&) const = default;
};

}  // namespace velmora
